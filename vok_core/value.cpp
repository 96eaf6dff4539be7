#include "vok/value.h"

#include <algorithm>
#include <stdexcept>

#include "bigint.h"

namespace vok {

Value::Value(BigIntPtr b) {
    if (auto small = fits_int64(b->v)) {
        kind_ = Kind::whole;
        bits_ = static_cast<std::uint64_t>(*small);
    } else {
        kind_ = Kind::big;
        ::new (&big_) BigIntPtr(std::move(b));
    }
}

void Value::wrong_kind() {
    throw std::logic_error("vok::Value read as a kind it does not hold");
}

// Calls `f` with the shared pointer the kind holds (each shared kind has its own type).
template <class Self, class F>
void Value::with_shared(Self& self, F&& f) {
    switch (self.kind_) {
        case Kind::big:
            return f(self.big_);
        case Kind::text:
            return f(self.text_);
        case Kind::list:
            return f(self.list_);
        case Kind::dict:
            return f(self.dict_);
        case Kind::node:
            return f(self.node_);
        case Kind::node_list:
            return f(self.node_list_);
        case Kind::callable:
            return f(self.callable_);
        default:
            return;
    }
}

// All union members share one address, so the copy is placed where any of them starts.
void Value::copy_shared(const Value& other) {
    with_shared(other, [this](const auto& from) {
        using Ptr = std::remove_cvref_t<decltype(from)>;
        ::new (static_cast<void*>(&bits_)) Ptr(from);
    });
}

void Value::move_shared(Value&& other) noexcept {
    with_shared(other, [this](auto& from) {
        using Ptr = std::remove_cvref_t<decltype(from)>;
        ::new (static_cast<void*>(&bits_)) Ptr(std::move(from));
    });
}

// Lists nest as deep as a program makes them (`b = [a]` in a loop). Freeing the outermost
// would free the next one inside it, and so on down the stack; instead the items of a list that
// is about to go are moved to a queue, and the first list freed on a thread drains the queue.
void Value::drop_list() noexcept {
    thread_local List* queue = nullptr;
    // A moved-from value holds no list at all; a shared one is not ours to take apart.
    if (!list_ || list_.use_count() != 1 || list_->empty()) {
        list_.~ListPtr();
        return;
    }
    List& items = *list_;
    if (queue) {  // inside a drain already: hand the items over, free nothing deeper here
        for (Value& item : items)
            if (on_heap(item.kind_)) queue->push_back(std::move(item));
        list_.~ListPtr();
        return;
    }
    List pending;
    queue = &pending;
    for (Value& item : items)
        if (on_heap(item.kind_)) pending.push_back(std::move(item));
    list_.~ListPtr();
    while (!pending.empty()) {
        Value last = std::move(pending.back());
        pending.pop_back();
    }  // `last` goes here, and may queue more
    queue = nullptr;
}

void Value::drop_shared() noexcept {
    if (kind_ == Kind::list) return drop_list();
    with_shared(*this, [](auto& member) {
        using Ptr = std::remove_cvref_t<decltype(member)>;
        member.~Ptr();
    });
}

Value Value::new_list(List items) {
    return Value(std::make_shared<List>(std::move(items)));
}

Value Value::new_dict() {
    return Value(std::make_shared<Dict>());
}

Value Value::callable(std::function<Value(std::span<const Value>)> fn) {
    return Value(std::make_shared<const Callable>(Callable{std::move(fn)}));
}

bool Value::same_object(const Value& other) const {
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::list:
            return list_ptr() == other.list_ptr();
        case Kind::dict:
            return dict_ptr() == other.dict_ptr();
        case Kind::node:
            return node() == other.node();
        case Kind::node_list:
            return node_list() == other.node_list();
        case Kind::callable:
            return callable_ == other.callable_;
        case Kind::text:
            return text_ptr() == other.text_ptr();
        default:
            return false;
    }
}

mpz_class to_mpz(const Value& whole) {
    if (whole.is_big()) return whole.as_big().v;
    mpz_class out;
    const std::int64_t v = whole.as_small();
    // GMP's long is 64 bits on the platforms we build for.
    static_assert(sizeof(long) == sizeof(std::int64_t));
    mpz_set_si(out.get_mpz_t(), static_cast<long>(v));
    return out;
}

Value from_mpz(const mpz_class& v) {
    if (auto small = fits_int64(v)) return Value(*small);
    return Value(std::make_shared<const BigInt>(BigInt{v}));
}

std::optional<std::int64_t> fits_int64(const mpz_class& v) {
    if (!mpz_fits_slong_p(v.get_mpz_t())) return std::nullopt;
    return static_cast<std::int64_t>(mpz_get_si(v.get_mpz_t()));
}

// --- Dict -------------------------------------------------------------------------------

std::size_t Dict::small_index(std::string_view key, std::size_t hash) const {
    for (std::size_t n = 0; n < entries_.size(); ++n)
        if (entries_[n].hash == hash && same_name(entries_[n].key, key)) return n;
    return std::string_view::npos;
}

std::size_t Dict::place_of(std::string_view key, std::size_t hash) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t at = table_[i];
        if (at == 0) return std::string_view::npos;
        if (at == TOMBSTONE) continue;
        const Slot& slot = entries_[at - 1];
        if (slot.hash == hash && same_name(slot.key, key)) return i;
    }
}

std::size_t Dict::index_of(std::string_view key, std::size_t hash) const {
    if (is_small()) return small_index(key, hash);
    const std::size_t place = place_of(key, hash);
    return place == std::string_view::npos ? place : table_[place] - 1;
}

const Value* Dict::find(std::string_view key, std::size_t hash) const {
    const std::size_t index = index_of(key, hash);
    return index == std::string_view::npos ? nullptr : &entries_[index].value;
}

Value* Dict::find(std::string_view key, std::size_t hash) {
    const std::size_t index = index_of(key, hash);
    return index == std::string_view::npos ? nullptr : &entries_[index].value;
}

Value Dict::get(std::string_view key, Value fallback) const {
    const Value* v = find(key);
    return v ? *v : std::move(fallback);
}

void Dict::set(std::string_view key, std::size_t hash, Value value) {
    if (Value* v = find(key, hash))
        *v = std::move(value);
    else
        add(key, hash, std::move(value));
}

Value& Dict::find_or_add(std::string_view key, std::size_t hash, const Hint& hint, bool& added) {
    const std::uint32_t at = hint.get();
    if (at < entries_.size()) {
        Slot& slot = entries_[at];
        added = false;
        if (slot.live && slot.hash == hash && same_name(slot.key, key)) return slot.value;
    }
    if (is_small()) {
        if (const std::size_t n = small_index(key, hash); n != std::string_view::npos) {
            added = false;
            hint.set(n);
            return entries_[n].value;
        }
        added = true;
        Value& made = add(key, hash, Value());
        hint.set(entries_.size() - 1);
        return made;
    }
    // One probe finds the entry or the free place a new one goes to.
    if ((used_places_ + 1) * 2 > table_.size()) rebuild(std::max<std::size_t>(8, live_ * 4));
    const std::size_t mask = table_.size() - 1;
    std::size_t free_place = std::string_view::npos;
    std::size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const std::uint32_t entry = table_[i];
        if (entry == 0) break;
        if (entry == TOMBSTONE) {
            if (free_place == std::string_view::npos) free_place = i;
            continue;
        }
        Slot& slot = entries_[entry - 1];
        if (slot.hash == hash && same_name(slot.key, key)) {
            added = false;
            hint.set(entry - 1);
            return slot.value;
        }
    }
    if (free_place == std::string_view::npos) {
        free_place = i;
        ++used_places_;
    }
    entries_.emplace_back(key, Value(), hash);
    table_[free_place] = static_cast<std::uint32_t>(entries_.size());
    ++live_;
    added = true;
    hint.set(entries_.size() - 1);
    return entries_.back().value;
}

Value& Dict::add(std::string_view key, std::size_t hash, Value value) {
    if (is_small() && entries_.size() < SMALL) {
        entries_.emplace_back(key, std::move(value), hash);
        ++live_;
        return entries_.back().value;
    }
    // At most half the places in use (tombstones count): misses stay short.
    if ((used_places_ + 1) * 2 > table_.size()) rebuild(std::max<std::size_t>(8, live_ * 4));
    const std::size_t mask = table_.size() - 1;
    std::size_t i = hash & mask;
    while (table_[i] != 0 && table_[i] != TOMBSTONE)
        i = (i + 1) & mask;
    if (table_[i] == 0) ++used_places_;
    entries_.emplace_back(key, std::move(value), hash);
    table_[i] = static_cast<std::uint32_t>(entries_.size());
    ++live_;
    return entries_.back().value;
}

Value* Dict::find_and_remember(std::string_view key, std::size_t hash, const Hint& hint) {
    const std::size_t index = index_of(key, hash);
    if (index == std::string_view::npos) return nullptr;
    hint.set(index);
    return &entries_[index].value;
}

bool Dict::erase(std::string_view key, std::size_t hash) {
    if (is_small()) {  // every entry is live: the entry just goes
        const std::size_t index = small_index(key, hash);
        if (index == std::string_view::npos) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        --live_;
        return true;
    }
    const std::size_t place = place_of(key, hash);
    if (place == std::string_view::npos) return false;
    const std::size_t index = table_[place] - 1;
    const std::size_t mask = table_.size() - 1;
    // A place whose successor is free ends no probe chain: it can be freed outright. Parameters
    // come and go with every call, so this keeps the table from filling with tombstones.
    if (table_[(place + 1) & mask] == 0) {
        table_[place] = 0;
        --used_places_;
    } else {
        table_[place] = TOMBSTONE;
    }
    --live_;
    if (index + 1 == entries_.size()) {
        entries_.pop_back();  // the newest entry, as a parameter usually is
    } else {
        entries_[index].live = false;
        entries_[index].value = Value();
    }
    if (entries_.size() > 16 && live_ * 2 < entries_.size())
        rebuild(std::max<std::size_t>(8, live_ * 4));
    return true;
}

void Dict::reserve(std::size_t count) {
    if (is_small() && count <= SMALL) {
        entries_.reserve(count);
        return;
    }
    if (entries_.empty() && table_.empty()) {  // a new mapping: lay out the table at once
        std::size_t size = 8;
        while (size < count * 2)
            size *= 2;
        table_.assign(size, 0);
    } else if (count * 2 > table_.size()) {
        rebuild(count * 2);
    }
    entries_.reserve(count);
}

// Drops erased entries and lays the table out afresh with room for growth.
void Dict::rebuild(std::size_t capacity) {
    std::size_t size = 8;
    while (size < capacity)
        size *= 2;
    std::vector<Slot> kept;
    kept.reserve(live_ + 1);
    for (Slot& slot : entries_)
        if (slot.live) kept.push_back(std::move(slot));
    entries_ = std::move(kept);
    table_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        std::size_t i = entries_[n].hash & mask;
        while (table_[i] != 0)
            i = (i + 1) & mask;
        table_[i] = static_cast<std::uint32_t>(n + 1);
    }
    used_places_ = entries_.size();
}

std::vector<std::string> Dict::keys() const {
    std::vector<std::string> out;
    out.reserve(live_);
    for_each([&](const std::string& k, const Value&) { out.push_back(k); });
    return out;
}

}  // namespace vok
