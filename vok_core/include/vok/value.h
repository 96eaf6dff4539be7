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

#include <atomic>
#include <bit>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

class Node;
class Dict;
class Value;
struct BigInt;  // arbitrary-precision whole number; see bigint.h inside the core

using NodePtr = std::shared_ptr<Node>;
using NodeList = std::vector<NodePtr>;
using NodeListPtr = std::shared_ptr<const NodeList>;  // built once, then only read
using List = std::vector<Value>;
using ListPtr = std::shared_ptr<List>;
using DictPtr = std::shared_ptr<Dict>;
using BigIntPtr = std::shared_ptr<const BigInt>;
using TextPtr = std::shared_ptr<const std::string>;

namespace detail {
// A text the core made. It counts its characters once, when first asked, and remembers where
// the character last looked up by index starts, so reading a text character by character stays
// linear; changing it in place (which only its sole holder does) forgets both.
struct OwnText : std::string {
    explicit OwnText(std::string&& s) : std::string(std::move(s)) {}
    explicit OwnText(std::string_view s) : std::string(s) {}
    void forget() {
        characters.store(-1, std::memory_order_relaxed);
        cursor.store(0, std::memory_order_relaxed);
    }
    mutable std::atomic<std::int64_t> characters{-1};  // -1 until counted
    mutable std::atomic<std::uint64_t> cursor{0};      // character index << 32 | its byte offset
};
}  // namespace detail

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
    // The inline kinds come first: everything from `big` on lives on the heap.
    enum class Kind : std::uint8_t {
        none,
        boolean,
        whole,
        fraction,
        big,
        text,
        list,
        dict,
        node,
        node_list,
        callable
    };

    Value() {}
    Value(NoneValue) {}
    Value(bool b) : kind_(Kind::boolean), bits_(b ? 1 : 0) {}
    Value(int i) : kind_(Kind::whole), bits_(static_cast<std::uint64_t>(std::int64_t{i})) {}
    Value(std::int64_t i) : kind_(Kind::whole), bits_(static_cast<std::uint64_t>(i)) {}
    Value(double d) : kind_(Kind::fraction), bits_(std::bit_cast<std::uint64_t>(d)) {}
    Value(BigIntPtr b);  // normalises: a big number that fits 64 bits becomes inline
    Value(std::string_view s) : Value(std::string(s)) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    Value(std::string&& s)
        : kind_(Kind::text),
          own_text_(true),
          text_(std::make_shared<detail::OwnText>(std::move(s))) {}
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(TextPtr t) : kind_(Kind::text), text_(std::move(t)) {}
    Value(ListPtr l) : kind_(Kind::list), list_(std::move(l)) {}
    Value(DictPtr d) : kind_(Kind::dict), dict_(std::move(d)) {}
    Value(NodePtr n) : kind_(Kind::node), node_(std::move(n)) {}
    Value(NodeListPtr n) : kind_(Kind::node_list), node_list_(std::move(n)) {}
    Value(CallablePtr c) : kind_(Kind::callable), callable_(std::move(c)) {}

    // Inline kinds copy as one word; only the shared kinds touch a reference count.
    Value(const Value& other) {
        copy_head(other);
        if (on_heap(kind_))
            copy_shared(other);
        else
            bits_ = other.bits_;
    }
    Value(Value&& other) noexcept { take(other); }
    Value& operator=(const Value& other) {
        if (!on_heap(kind_) && !on_heap(other.kind_)) {  // a counter's step: no count to touch
            kind_ = other.kind_;
            own_text_ = false;
            bits_ = other.bits_;
            return *this;
        }
        if (this != &other && !same_shared(other)) {
            Value copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this == &other) return *this;
        if (!on_heap(kind_)) {
            take(other);
            return *this;
        }
        Value old(std::move(*this));  // dropped once the new value is in: `other` may live in it
        take(other);
        return *this;
    }
    ~Value() {
        if (on_heap(kind_)) drop_shared();
    }

    // Moves or copies a value into this one, which must hold none (a place just emptied): an
    // assignment without the checks that the value it replaces calls for.
    void move_in(Value& other) noexcept { take(other); }
    // Moves a value in from outside this one (a value kept aside, never this one itself nor a
    // part of it): an assignment without the test for a value given to itself.
    void move_from_aside(Value& other) noexcept {
        if (!on_heap(kind_)) {
            take(other);
            return;
        }
        Value old(std::move(*this));  // dropped once the new value is in, as assigning does
        take(other);
    }
    void copy_in(const Value& other) {
        copy_head(other);
        if (on_heap(kind_))
            copy_shared(other);
        else
            bits_ = other.bits_;
    }

    // Becomes the small whole number or the fraction given, as assigning `Value(n)` would,
    // without making and moving a value: how a counting step writes its result.
    void set_small(std::int64_t n) { set_inline(Kind::whole, static_cast<std::uint64_t>(n)); }
    void set_fraction(double d) { set_inline(Kind::fraction, std::bit_cast<std::uint64_t>(d)); }
    // A small whole number that becomes another one: only the number changes.
    // The caller has just seen it hold one.
    void replace_small(std::int64_t n) { bits_ = static_cast<std::uint64_t>(n); }
    // Whether it holds nothing on the heap, so that becoming a number has nothing to let go.
    bool is_inline() const { return !on_heap(kind_); }

    // A text the core made and keeps where it chose (`text` may share ownership of a larger
    // whole): its holder may change it in place when it holds the last reference, as with any
    // text the core made.
    static Value own_text(std::shared_ptr<const detail::OwnText> text) {
        Value made(TextPtr(std::move(text)));
        made.own_text_ = true;
        return made;
    }
    static Value new_list(List items = {});
    static Value new_dict();
    static Value callable(std::function<Value(std::span<const Value>)> fn);

    Kind kind() const { return kind_; }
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

    // Reading a kind the value does not hold is a programming error: it throws, as
    // std::get does, rather than reading the wrong member.
    bool as_bool() const { return expect(Kind::boolean), bits_ != 0; }
    std::int64_t as_small() const { return expect(Kind::whole), static_cast<std::int64_t>(bits_); }
    const BigInt& as_big() const { return expect(Kind::big), *big_; }
    double as_fraction() const { return expect(Kind::fraction), std::bit_cast<double>(bits_); }
    const std::string& text() const { return expect(Kind::text), *text_; }
    const TextPtr& text_ptr() const { return expect(Kind::text), text_; }
    // The text to change in place, when this value is its only holder and the core made it;
    // null otherwise. Appending to it is how `s = s and …` in a loop stays linear.
    std::string* unique_text() {
        if (kind_ != Kind::text || !own_text_ || text_.use_count() != 1) return nullptr;
        // Made as a non-const OwnText (see above).
        auto& own = const_cast<detail::OwnText&>(static_cast<const detail::OwnText&>(*text_));
        own.forget();
        return &own;
    }
    // How many characters (code points) a text holds; a text the core made counts them once.
    std::size_t characters() const;
    // Where the character at `index` of a text starts, in bytes; npos past its end.
    std::size_t character_offset(std::size_t index) const;
    List& list() const { return expect(Kind::list), *list_; }
    const ListPtr& list_ptr() const { return expect(Kind::list), list_; }
    Dict& dict() const { return expect(Kind::dict), *dict_; }
    const DictPtr& dict_ptr() const { return expect(Kind::dict), dict_; }
    const NodePtr& node() const { return expect(Kind::node), node_; }
    const NodeListPtr& node_list() const { return expect(Kind::node_list), node_list_; }
    const Callable& callable() const { return expect(Kind::callable), *callable_; }

    // Same object for the shared kinds (lists, mappings, statements, callbacks).
    bool same_object(const Value& other) const;

  private:
    static constexpr bool on_heap(Kind k) { return k >= Kind::big; }
    // Holds the very object `other` holds: assigning one to the other changes nothing.
    bool same_shared(const Value& other) const {
        if (kind_ != other.kind_ || !on_heap(kind_) || own_text_ != other.own_text_) return false;
        std::uint64_t mine[2], theirs[2];
        std::memcpy(mine, static_cast<const void*>(&bits_), sizeof mine);
        std::memcpy(theirs, static_cast<const void*>(&other.bits_), sizeof theirs);
        return mine[0] == theirs[0] && mine[1] == theirs[1];
    }
    void expect(Kind k) const {
        if (kind_ != k) wrong_kind();
    }
    [[noreturn]] static void wrong_kind();
    template <class Self, class F>
    static void with_shared(Self& self, F&& f);
    void copy_shared(const Value& other);
    // Moves `other` here by its bytes and leaves it none. Every kind can move so: the shared
    // pointers in the union keep no pointer to where they themselves are stored. The bytes go
    // word by word, as they were written, so that a value made just before moves without the
    // processor waiting for its stores to land. An inline value's second word is moved unread
    // and never read after: GCC's warning that it may be unset is of no consequence.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    void take(Value& other) noexcept {
        static_assert(sizeof(TextPtr) == 2 * sizeof(std::uint64_t));
        copy_head(other);
        std::uint64_t words[2];
        std::memcpy(words, static_cast<const void*>(&other.bits_), sizeof words[0]);
        std::memcpy(words + 1, reinterpret_cast<const char*>(&other.bits_) + sizeof words[0],
                    sizeof words[1]);
        std::memcpy(static_cast<void*>(&bits_), words, sizeof words);
        other.kind_ = Kind::none;
        other.own_text_ = false;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // The kind and the text mark lead a value, a byte each: they are copied as one pair.
    void copy_head(const Value& other) noexcept {
        static_assert(offsetof(Value, kind_) == 0 && offsetof(Value, own_text_) == 1);
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), 2);
    }
    void drop_shared() noexcept;
    void drop_list() noexcept;
    void set_inline(Kind kind, std::uint64_t bits) {
        if (on_heap(kind_)) drop_shared();  // nothing the new value needs can live in the old
        kind_ = kind;
        own_text_ = false;
        bits_ = bits;
    }

    friend class Dict;

    Kind kind_ = Kind::none;
    bool own_text_ = false;  // a text the core made itself, not const underneath
    // Not part of the value: a mark of the place holding it, in what would be padding. A
    // mapping's entry keeps its live flag here. No copy, move or assignment of a value reads
    // or writes it; only the place's holder does.
    bool place_mark_ = false;
    union {
        std::uint64_t bits_ = 0;  // none, flag, small whole number, fraction
        BigIntPtr big_;
        TextPtr text_;
        ListPtr list_;
        DictPtr dict_;
        NodePtr node_;
        NodeListPtr node_list_;
        CallablePtr callable_;
    };
};

// A mapping from names to values that remembers insertion order, as the environment, button
// records and statement fields need (their order shows in JSON dumps and library views).
//
// Erasing a key only marks its place in `entries_` dead; setting the key again brings that
// place back when no live entry follows it (else the key goes last, as insertion order wants).
// Places move only when dead ones are dropped, and that gives the mapping a new layout stamp. A
// hint made under one stamp therefore names the right place for as long as the stamp lasts —
// the reason parameters, which come and go with every call, leave the hints of the names around
// them intact.
class Dict {
  public:
    Dict() : stamp_(new_stamp()) {}
    Dict(const Dict& other);      // the live entries, in a layout of its own
    Dict(Dict&& other) noexcept;  // takes the layout; `other` is left empty
    Dict& operator=(const Dict& other);
    Dict& operator=(Dict&& other) noexcept;
    ~Dict() = default;

    // The hash the lookups use; statements keep the hash of each name they read.
    static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

    const Value* find(std::string_view key) const { return find(key, hash_of(key)); }
    Value* find(std::string_view key) { return find(key, hash_of(key)); }
    const Value* find(std::string_view key, std::size_t hash) const;
    Value* find(std::string_view key, std::size_t hash);
    // Where one name was found last time, kept by a statement that reads the name on every
    // pass: the mapping's layout stamp and the place. It is trusted while the stamp is the
    // mapping's own; otherwise the name is looked up and the hint renewed. A hint follows one
    // name: each name a statement reads has its own, and never lends it to another.
    class Hint {
      public:
        Hint() = default;
        Hint(const Hint& other) : bits_(other.get()) {}
        Hint& operator=(const Hint& other) {
            set(other.get());
            return *this;
        }
        std::uint64_t get() const { return bits_.load(std::memory_order_relaxed); }
        void set(std::uint64_t bits) const { bits_.store(bits, std::memory_order_relaxed); }

      private:
        mutable std::atomic<std::uint64_t> bits_{0};  // no stamp is 0: matches nothing
    };
    const Value* find(std::string_view key, std::size_t hash, const Hint& hint) const {
        return const_cast<Dict*>(this)->find(key, hash, hint);
    }
    Value* find(std::string_view key, std::size_t hash, const Hint& hint) {
        return find_hinted(key, hash, hint);
    }
    // The entry for `key`; a new one holding none when there was none (`added` says which).
    Value& find_or_add(std::string_view key, std::size_t hash, const Hint& hint, bool& added) {
        return find_or_add_hinted(key, hash, hint, added);
    }
    // The live entry the hint still points at, or null: nothing is looked up, so a caller on a
    // path that calls nothing can try the hint and leave every miss to a full lookup.
    Value* hinted_entry(std::size_t hash, const Hint& hint) {
        Slot* slot = hinted(hash, hint);
        return slot && slot->live() ? &slot->value : nullptr;
    }
    // The same for a name a statement keeps as a string beside its hash and hint: the string
    // goes by reference, so the hinted path never reads where its text lies.
    template <std::same_as<std::string> Key>
    const Value* find(const Key& key, std::size_t hash, const Hint& hint) const {
        return const_cast<Dict*>(this)->find_hinted(key, hash, hint);
    }
    template <std::same_as<std::string> Key>
    Value* find(const Key& key, std::size_t hash, const Hint& hint) {
        return find_hinted(key, hash, hint);
    }
    template <std::same_as<std::string> Key>
    Value& find_or_add(const Key& key, std::size_t hash, const Hint& hint, bool& added) {
        return find_or_add_hinted(key, hash, hint, added);
    }
    // find_or_add for a name that comes and goes with every call, a parameter: erased in the
    // last place when its call ended, it comes back there in line, as `revive` would bring it.
    template <std::same_as<std::string> Key>
    Value& find_or_revive(const Key& key, std::size_t hash, const Hint& hint, bool& added) {
        if (Slot* slot = hinted(hash, hint)) [[likely]] {
            added = !slot->live();
            if (!added) [[likely]]
                return slot->value;
            if (slot == &entries_.back()) {
                slot->set_live(true);
                ++live_;
                return slot->value;
            }
        }
        bool made;  // its own, so that the caller's flag can stay in a register
        Value& entry = find_or_add_slowly(key, hash, hint, made);
        added = made;
        return entry;
    }
    // Where an entry stands: the layout stamp and the entry's index in one word, as a hint
    // that points at it holds them. It names the entry for as long as the layout lasts, so a
    // caller that puts a value back soon (a call's parameters, when it ends) keeps it instead of
    // looking the name up again. A word of another mapping or layout names no entry here.
    // Places (below) reads and erases entries by it.
    using Place = std::uint64_t;
    // A parameter leaving when its call ends takes this way: erased where its hint points.
    template <std::same_as<std::string> Key>
    bool erase(const Key& key, std::size_t hash, const Hint& hint) {
        Slot* slot = hinted(hash, hint);
        if (!slot) [[unlikely]]
            return erase(std::string_view(key), hash);
        if (!slot->live()) return false;
        slot->set_live(false);
        slot->value = Value();
        --live_;
        return true;
    }
    void set(std::string_view key, std::size_t hash, Value value, const Hint& hint) {
        bool added;  // set by every lookup
        find_or_add(key, hash, hint, added) = std::move(value);
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    Value get(std::string_view key, Value fallback = {}) const;
    void set(std::string_view key, Value value) { set(key, hash_of(key), std::move(value)); }
    void set(std::string_view key, std::size_t hash, Value value);
    // A key the mapping does not hold, live or erased, added last without looking for it
    // first: how a statement made from its fields, each named once, is filled.
    void add_absent(std::string_view key, std::size_t hash, Value value) {
        add(key, hash, std::move(value));
    }
    bool erase(std::string_view key) { return erase(key, hash_of(key)); }
    bool erase(std::string_view key, std::size_t hash);
    bool erase(std::string_view key, std::size_t hash, const Hint& hint);
    // Room for `count` entries without growing, for mappings whose size is known up front.
    void reserve(std::size_t count);
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    // Names where the entries stand now: no two mappings alive share it, and it changes when
    // entries move. What was worked out from a mapping can be kept as long as this holds.
    std::uint64_t layout() const { return stamp_; }
    // A new layout for the entries as they stand: whoever kept what they worked out from the
    // old one works it out again.
    void renew_layout() { stamp_ = new_stamp(); }

    // Live entries in insertion order.
    template <class F>
    void for_each(F&& f) const {
        for (const auto& e : entries_)
            if (e.live()) f(e.key, e.value);
    }
    std::vector<std::string> keys() const;

  private:
    // Names are short: a few word-sized loads, overlapping at the end, compare them without a
    // call to memcmp.
    static bool same_name(std::string_view a, std::string_view b) {
        const std::size_t n = a.size();
        if (n != b.size()) return false;
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (load<std::uint64_t>(a, i) != load<std::uint64_t>(b, i)) return false;
            return load<std::uint64_t>(a, n - 8) == load<std::uint64_t>(b, n - 8);
        }
        if (n >= 4)
            return load<std::uint32_t>(a, 0) == load<std::uint32_t>(b, 0) &&
                   load<std::uint32_t>(a, n - 4) == load<std::uint32_t>(b, n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    template <class Word>
    static Word load(std::string_view s, std::size_t at) {
        Word w;
        std::memcpy(&w, s.data() + at, sizeof w);
        return w;
    }
    // An entry: its live flag rides in the value's place mark, which keeps an entry at eight
    // words. Entries move (as the places grow or dead ones are dropped) with their flag.
    struct Slot {
        Slot(std::string_view k, Value v, std::size_t h) : key(k), value(std::move(v)), hash(h) {
            set_live(true);
        }
        Slot(Slot&& other) noexcept
            : key(std::move(other.key)), value(std::move(other.value)), hash(other.hash) {
            set_live(other.live());
        }
        Slot& operator=(Slot&& other) noexcept {
            key = std::move(other.key);
            value = std::move(other.value);
            hash = other.hash;
            set_live(other.live());
            return *this;
        }
        // false: erased, the place kept for the key's return
        bool live() const { return value.place_mark_; }
        void set_live(bool live) { value.place_mark_ = live; }

        std::string key;
        Value value;
        std::size_t hash;
    };
    // A hint packs the stamp above the place; mappings with more places go unhinted.
    static constexpr unsigned PLACE_BITS = 20;
    static constexpr std::uint64_t PLACE_MASK = (std::uint64_t{1} << PLACE_BITS) - 1;

  public:
    // The places as they stand, for a caller that reads several hinted names in a row and
    // neither adds nor drops a place in between (nor runs what might): the stamp and the
    // places are read once, where each lookup would read them again after every store. Made
    // anew after anything that may change them.
    class Places {
      public:
        explicit Places(Dict& dict)
            : dict_(&dict), slots_(dict.entries_.data()), stamp_(dict.stamp_) {}
        // The live entry a hint names, as the hinted lookups find it; null when the hint
        // names no live entry of this layout.
        Value* live(const Hint& hint) const { return at(hint.get()); }
        // The same for a name that comes and goes with every call, as find_or_revive()
        // brings it back: erased in the last place, it is live there again, holding none
        // (`added` says so).
        Value* live_or_revived(Place place, bool& added) const {
            const std::uint64_t index = place ^ stamp_;
            if (index > PLACE_MASK) return nullptr;
            Slot& slot = slots_[index];
            added = !slot.live();
            if (!added) return &slot.value;
            if (index + 1 != dict_->entries_.size()) return nullptr;
            slot.set_live(true);
            ++dict_->live_;
            return &slot.value;
        }
        // The live entry at `place`; null once the layout changed or the entry was erased.
        Value* at(Place place) const {
            const std::uint64_t index = place ^ stamp_;
            if (index > PLACE_MASK) return nullptr;
            Slot& slot = slots_[index];
            return slot.live() ? &slot.value : nullptr;
        }
        // Erases the entry at() just found live at `place`. Letting go of a value on the heap
        // may run what changes the places: make them anew after that.
        void erase_at(Place place) const {
            Slot& slot = slots_[place ^ stamp_];
            slot.set_live(false);
            slot.value = Value();
            --dict_->live_;
        }

      private:
        Dict* dict_;
        Slot* slots_;
        std::uint64_t stamp_;
    };

  private:
    static std::uint64_t new_stamp();
    // Under one stamp a place only ever holds one key, and a hint follows one name: a hint of
    // the mapping's stamp names its key's place with no comparison.
    Slot* hinted([[maybe_unused]] std::size_t hash, const Hint& hint) {
        // The stamp cancels out of a word of this layout, and leaves the place.
        const std::uint64_t index = hint.get() ^ stamp_;
        if (index > PLACE_MASK) return nullptr;
        Slot* slot = &entries_[index];
        assert(slot->hash == hash && "a hint follows one name");
#if defined(__GNUC__)
        if (!slot) __builtin_unreachable();  // spares every caller a test of a place for null
#endif
        return slot;
    }
    void remember(std::size_t index, const Hint& hint) const {
        if (index <= PLACE_MASK) hint.set(stamp_ | index);
    }
    // A hint may also say that its name has no place: marked, the stamp and how many places
    // there were. Places are only ever added under one stamp, so while both hold the name is
    // still absent, and a statement reading a name that is never set (`n = /len/s` first asks
    // for a variable of that text) learns so without a search. It trusts that a hint follows
    // one name, as every hint does.
    static constexpr std::uint64_t ABSENT = std::uint64_t{1} << 63;
    std::uint64_t absent_mark() const {
        return ABSENT | stamp_ | entries_.size();
    }
    bool known_absent(const Hint& hint) const {
        return entries_.size() <= PLACE_MASK && hint.get() == absent_mark();
    }
    void remember_absent(const Hint& hint) const {
        if (entries_.size() <= PLACE_MASK) hint.set(absent_mark());
    }
    // Up to SMALL places a mapping has no table: a statement's fields, a button record or a
    // short program's variables are found by a scan. A larger one uses open addressing over
    // `entries_`: 0 is a free place, any other number a place's index plus one.
    static constexpr std::size_t SMALL = 8;
    bool is_small() const { return table_size_ == 0; }
    std::size_t small_index(std::string_view key, std::size_t hash) const;  // npos when absent
    std::size_t place_of(std::string_view key, std::size_t hash) const;     // npos when absent
    // The key's place, live or dead; npos when it has none.
    std::size_t index_of(std::string_view key, std::size_t hash) const;
    std::size_t live_index(std::string_view key, std::size_t hash) const;
    template <class Key>
    Value* find_hinted(const Key& key, std::size_t hash, const Hint& hint) {
        if (Slot* slot = hinted(hash, hint)) [[likely]]
            return slot->live() ? &slot->value : nullptr;
        if (known_absent(hint)) return nullptr;
        return find_and_remember(key, hash, hint);
    }
    template <class Key>
    Value& find_or_add_hinted(const Key& key, std::size_t hash, const Hint& hint, bool& added) {
        if (Slot* slot = hinted(hash, hint); slot && slot->live()) [[likely]] {
            added = false;
            return slot->value;
        }
        return find_or_add_slowly(key, hash, hint, added);
    }
    Value* find_and_remember(std::string_view key, std::size_t hash, const Hint& hint);
    Value* find_and_remember(const std::string& key, std::size_t hash, const Hint& hint);
    Value& find_or_add_slowly(std::string_view key, std::size_t hash, const Hint& hint,
                              bool& added);
    Value& find_or_add_slowly(const std::string& key, std::size_t hash, const Hint& hint,
                              bool& added);
    Value& revive(std::size_t index, std::string_view key, const Hint* hint, bool& added);
    bool live_after(std::size_t index) const;
    Value& add(std::string_view key, std::size_t hash, Value value);  // key known to have no place
    void make_room();                                                 // before adding a place
    void drop_dead();                                                 // a new layout
    void lay_out_table(std::size_t capacity);

    // Counts fit 32 bits (no mapping holds four thousand million entries), which keeps every
    // mapping, each statement's fields among them, at six words.
    std::vector<Slot> entries_;
    std::unique_ptr<std::uint32_t[]> table_;  // table_size_ places; none for a small mapping
    std::uint32_t table_size_ = 0;
    std::uint32_t live_ = 0;
    std::uint64_t stamp_;  // kept where a hint holds it, above the place
};

// The text a value holds, or the empty text for any other kind.
inline std::string text_or_empty(const Value& v) {
    return v.is_text() ? v.text() : std::string();
}

}  // namespace vok
