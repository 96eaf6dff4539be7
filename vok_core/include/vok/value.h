// Values of a VOK run.
//
// A Value is a small tagged handle: flags, whole numbers that fit in 64 bits and fractions
// are held inline; texts, big whole numbers, lists and mappings live on the heap behind
// shared pointers, so copying a Value never copies its contents. Texts and big numbers are
// immutable and may be shared freely; lists and mappings are shared by reference on
// purpose, because the language says `b = a` makes two names see one list, and hosts and
// statement libraries change button records in place.
//
// Besides the language's own kinds (none, true/false, whole number, fraction, text, list)
// a Value can hold what the run's environment needs for its internal entries: mappings
// (button records, the function table), statements and statement lists (handlers), and
// host callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vok {

class Node;
class Dict;
class Value;
struct BigInt;  // arbitrary-precision whole number; see bigint.h inside the core

using NodePtr = std::shared_ptr<Node>;
using NodeList = std::vector<NodePtr>;
using NodeListPtr = std::shared_ptr<NodeList>;
using List = std::vector<Value>;
using ListPtr = std::shared_ptr<List>;
using DictPtr = std::shared_ptr<Dict>;
using BigIntPtr = std::shared_ptr<const BigInt>;
using TextPtr = std::shared_ptr<const std::string>;

// A host callback placed in the environment. It may throw; the core catches what it throws
// where the callback contract says a failure is ignored or ends the run.
struct Callable {
    std::function<Value(std::span<const Value>)> call;
};
using CallablePtr = std::shared_ptr<const Callable>;

struct NoneValue {
    bool operator==(const NoneValue&) const = default;
};

class Value {
  public:
    enum class Kind : std::uint8_t {
        none,
        boolean,
        whole,
        big,
        fraction,
        text,
        list,
        dict,
        node,
        node_list,
        callable
    };

    Value() = default;
    Value(NoneValue) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(std::int64_t{i}) {}
    Value(std::int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(BigIntPtr b);  // normalises: a big number that fits 64 bits becomes inline
    Value(std::string_view s) : data_(std::make_shared<const std::string>(s)) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(std::string&& s) : data_(std::make_shared<const std::string>(std::move(s))) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(TextPtr t) : data_(std::move(t)) {}
    Value(ListPtr l) : data_(std::move(l)) {}
    Value(DictPtr d) : data_(std::move(d)) {}
    Value(NodePtr n) : data_(std::move(n)) {}
    Value(NodeListPtr n) : data_(std::move(n)) {}
    Value(CallablePtr c) : data_(std::move(c)) {}

    static Value new_list(List items = {});
    static Value new_dict();
    static Value callable(std::function<Value(std::span<const Value>)> fn);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_none() const { return kind() == Kind::none; }
    bool is_bool() const { return kind() == Kind::boolean; }
    bool is_whole() const { return kind() == Kind::whole || kind() == Kind::big; }
    bool is_small() const { return kind() == Kind::whole; }
    bool is_big() const { return kind() == Kind::big; }
    bool is_fraction() const { return kind() == Kind::fraction; }
    bool is_number() const { return is_whole() || is_fraction(); }
    bool is_text() const { return kind() == Kind::text; }
    bool is_list() const { return kind() == Kind::list; }
    bool is_dict() const { return kind() == Kind::dict; }
    bool is_node() const { return kind() == Kind::node; }
    bool is_node_list() const { return kind() == Kind::node_list; }
    bool is_callable() const { return kind() == Kind::callable; }

    bool as_bool() const { return std::get<bool>(data_); }
    std::int64_t as_small() const { return std::get<std::int64_t>(data_); }
    const BigInt& as_big() const { return *std::get<BigIntPtr>(data_); }
    double as_fraction() const { return std::get<double>(data_); }
    const std::string& text() const { return *std::get<TextPtr>(data_); }
    const TextPtr& text_ptr() const { return std::get<TextPtr>(data_); }
    List& list() const { return *std::get<ListPtr>(data_); }
    const ListPtr& list_ptr() const { return std::get<ListPtr>(data_); }
    Dict& dict() const { return *std::get<DictPtr>(data_); }
    const DictPtr& dict_ptr() const { return std::get<DictPtr>(data_); }
    const NodePtr& node() const { return std::get<NodePtr>(data_); }
    const NodeListPtr& node_list() const { return std::get<NodeListPtr>(data_); }
    const Callable& callable() const { return *std::get<CallablePtr>(data_); }

    // Same object for the shared kinds (lists, mappings, statements, callbacks).
    bool same_object(const Value& other) const;

  private:
    std::variant<NoneValue, bool, std::int64_t, BigIntPtr, double, TextPtr, ListPtr, DictPtr,
                 NodePtr, NodeListPtr, CallablePtr>
        data_;
};

// A mapping from names to values that remembers insertion order, as the environment, button
// records and statement fields need (their order shows in JSON dumps and library views).
class Dict {
  public:
    // The hash the lookups use; statements keep the hash of each name they read.
    static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

    const Value* find(std::string_view key) const { return find(key, hash_of(key)); }
    Value* find(std::string_view key) { return find(key, hash_of(key)); }
    const Value* find(std::string_view key, std::size_t hash) const;
    Value* find(std::string_view key, std::size_t hash);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    Value get(std::string_view key, Value fallback = {}) const;
    void set(std::string_view key, Value value) { set(key, hash_of(key), std::move(value)); }
    void set(std::string_view key, std::size_t hash, Value value);
    bool erase(std::string_view key);
    // Room for `count` entries without growing, for mappings whose size is known up front.
    void reserve(std::size_t count);
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // Live entries in insertion order.
    template <class F>
    void for_each(F&& f) const {
        for (const auto& e : entries_)
            if (e.live) f(e.key, e.value);
    }
    std::vector<std::string> keys() const;

  private:
    struct Slot {
        std::string key;
        Value value;
        std::size_t hash;
        bool live = true;
    };
    // Open addressing over `entries_`: 0 is a free place, TOMBSTONE a place whose entry was
    // erased, any other number the entry's index plus one.
    static constexpr std::uint32_t TOMBSTONE = ~std::uint32_t{0};
    std::size_t place_of(std::string_view key, std::size_t hash) const;  // npos when absent
    void rebuild(std::size_t capacity);

    std::vector<Slot> entries_;
    std::vector<std::uint32_t> table_;
    std::size_t live_ = 0;
    std::size_t used_places_ = 0;  // live entries and tombstones
};

// The text a value holds, or the empty text for any other kind.
inline std::string text_or_empty(const Value& v) {
    return v.is_text() ? v.text() : std::string();
}

}  // namespace vok
