#include "vok/value.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/bigint.h"
#include "model/text.h"

namespace vok {

std::size_t Value::characters() const {
    const std::string& s = text();
    if (!own_text_) return vok::text::code_point_count(s);
    const auto& own = static_cast<const detail::OwnText&>(s);
    std::int64_t count = own.characters.load(std::memory_order_relaxed);
    if (count < 0) {
        count = static_cast<std::int64_t>(vok::text::code_point_count(s));
        own.characters.store(count, std::memory_order_relaxed);
    }
    return static_cast<std::size_t>(count);
}

std::size_t Value::character_offset(std::size_t index) const {
    const std::string& s = text();
    if (!own_text_) return vok::text::code_point_offset(s, index);
    if (characters() == s.size()) return index < s.size() ? index : std::string::npos;
    // Looked up from the last character found when it lies at or before this one.
    const auto& own = static_cast<const detail::OwnText&>(s);
    const std::uint64_t cursor = own.cursor.load(std::memory_order_relaxed);
    std::size_t from_index = cursor >> 32, from_byte = cursor & 0xFFFF'FFFFu;
    if (index < from_index) from_index = from_byte = 0;
    std::size_t at =
        vok::text::code_point_offset(std::string_view(s).substr(from_byte), index - from_index);
    if (at == std::string::npos) return at;
    at += from_byte;
    if (index <= 0xFFFF'FFFFu && at <= 0xFFFF'FFFFu)
        own.cursor.store(std::uint64_t{index} << 32 | at, std::memory_order_relaxed);
    return at;
}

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

namespace {
// Layout stamps: unique among the mappings alive at once. Each thread takes a block at a time,
// so making mappings on several threads does not contend on the counter.
std::atomic<std::uint64_t> next_stamp_block{1};
constexpr std::uint64_t STAMP_BLOCK = 4096;
}  // namespace

std::uint64_t Dict::new_stamp() {
    constexpr std::uint64_t STAMP_MASK = ~std::uint64_t{0} >> (PLACE_BITS + 1);  // below ABSENT
    thread_local std::uint64_t next = 0, end = 0;
    while (true) {
        if (next == end) {
            next = next_stamp_block.fetch_add(STAMP_BLOCK, std::memory_order_relaxed);
            end = next + STAMP_BLOCK;
        }
        const std::uint64_t stamp = next++ & STAMP_MASK;
        if (stamp != 0) return stamp << PLACE_BITS;  // 0 is what an unused hint holds
    }
}

Dict::Dict(const Dict& other) : stamp_(new_stamp()) {
    reserve(other.live_);
    for (const Slot& slot : other.entries_)
        if (slot.live()) add(slot.key, slot.hash, slot.value);
}

Dict::Dict(Dict&& other) noexcept
    : entries_(std::move(other.entries_)),
      table_(std::move(other.table_)),
      table_size_(std::exchange(other.table_size_, 0)),
      live_(std::exchange(other.live_, 0)),
      stamp_(std::exchange(other.stamp_, new_stamp())) {
    other.entries_.clear();
}

Dict& Dict::operator=(const Dict& other) {
    if (this != &other) *this = Dict(other);
    return *this;
}

Dict& Dict::operator=(Dict&& other) noexcept {
    if (this == &other) return *this;
    entries_ = std::move(other.entries_);
    table_ = std::move(other.table_);
    table_size_ = std::exchange(other.table_size_, 0);
    live_ = std::exchange(other.live_, 0);
    stamp_ = std::exchange(other.stamp_, new_stamp());
    other.entries_.clear();
    return *this;
}

std::size_t Dict::small_index(std::string_view key, std::size_t hash) const {
    for (std::size_t n = 0; n < entries_.size(); ++n)
        if (entries_[n].hash == hash && same_name(entries_[n].key, key)) return n;
    return std::string_view::npos;
}

std::size_t Dict::place_of(std::string_view key, std::size_t hash) const {
    const std::size_t mask = table_size_ - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t at = table_[i];
        if (at == 0) return std::string_view::npos;
        const Slot& slot = entries_[at - 1];
        if (slot.hash == hash && same_name(slot.key, key)) return i;
    }
}

std::size_t Dict::index_of(std::string_view key, std::size_t hash) const {
    if (is_small()) return small_index(key, hash);
    const std::size_t place = place_of(key, hash);
    return place == std::string_view::npos ? place : table_[place] - 1;
}

std::size_t Dict::live_index(std::string_view key, std::size_t hash) const {
    const std::size_t index = index_of(key, hash);
    return index != std::string_view::npos && entries_[index].live() ? index
                                                                     : std::string_view::npos;
}

const Value* Dict::find(std::string_view key, std::size_t hash) const {
    const std::size_t index = live_index(key, hash);
    return index == std::string_view::npos ? nullptr : &entries_[index].value;
}

Value* Dict::find(std::string_view key, std::size_t hash) {
    const std::size_t index = live_index(key, hash);
    return index == std::string_view::npos ? nullptr : &entries_[index].value;
}

Value Dict::get(std::string_view key, Value fallback) const {
    const Value* v = find(key);
    return v ? *v : std::move(fallback);
}

// The entry at `index`, live again if it was erased. A key that comes back goes after every
// live entry, as it would in a Python dict: in its old place when only dead ones follow it,
// else in a new last place (the layout changes then, once; a parameter bound on every call
// soon sits last and comes back in place from then on).
Value& Dict::revive(std::size_t index, std::string_view key, const Hint* hint, bool& added) {
    Slot& slot = entries_[index];
    added = !slot.live();
    if (!added) return slot.value;
    if (live_after(index)) {
        const std::size_t hash = slot.hash;
        drop_dead();
        Value& made = add(key, hash, Value());
        if (hint) remember(entries_.size() - 1, *hint);
        return made;
    }
    slot.set_live(true);
    ++live_;
    return slot.value;
}

bool Dict::live_after(std::size_t index) const {
    for (std::size_t n = index + 1; n < entries_.size(); ++n)
        if (entries_[n].live()) return true;
    return false;
}

void Dict::set(std::string_view key, std::size_t hash, Value value) {
    const std::size_t index = index_of(key, hash);
    if (index == std::string_view::npos) {
        add(key, hash, std::move(value));
        return;
    }
    bool added = false;
    revive(index, key, nullptr, added) = std::move(value);
}

Value& Dict::find_or_add_slowly(std::string_view key, std::size_t hash, const Hint& hint,
                                bool& added) {
    if (Slot* slot = hinted(hash, hint))
        return revive(static_cast<std::size_t>(slot - entries_.data()), key, &hint, added);
    if (const std::size_t index = known_absent(hint) ? std::string_view::npos : index_of(key, hash);
        index != std::string_view::npos) {
        remember(index, hint);
        return revive(index, key, &hint, added);
    }
    added = true;
    Value& made = add(key, hash, Value());
    remember(entries_.size() - 1, hint);
    return made;
}

Value* Dict::find_and_remember(std::string_view key, std::size_t hash, const Hint& hint) {
    if (known_absent(hint)) return nullptr;
    const std::size_t index = index_of(key, hash);
    if (index == std::string_view::npos) {
        remember_absent(hint);
        return nullptr;
    }
    remember(index, hint);  // a dead place too: the next lookup answers "absent" at once
    Slot& slot = entries_[index];
    return slot.live() ? &slot.value : nullptr;
}

// Out of line on their own, so that a caller passes the string as it stands.
Value* Dict::find_and_remember(const std::string& key, std::size_t hash, const Hint& hint) {
    return find_and_remember(std::string_view(key), hash, hint);
}

Value& Dict::find_or_add_slowly(const std::string& key, std::size_t hash, const Hint& hint,
                                bool& added) {
    // A parameter bound again where its last call left it: erased in the last place, it comes
    // back there, as `revive` would bring it, without the registers the other ways need.
    if (Slot* slot = hinted(hash, hint); slot && slot == &entries_.back() && !slot->live()) {
        slot->set_live(true);
        ++live_;
        added = true;
        return slot->value;
    }
    return find_or_add_slowly(std::string_view(key), hash, hint, added);
}

Value& Dict::add(std::string_view key, std::size_t hash, Value value) {
    make_room();
    entries_.emplace_back(key, std::move(value), hash);
    ++live_;
    if (!is_small()) {
        const std::size_t mask = table_size_ - 1;
        std::size_t i = hash & mask;
        while (table_[i] != 0)
            i = (i + 1) & mask;
        table_[i] = static_cast<std::uint32_t>(entries_.size());
    }
    return entries_.back().value;
}

// Dead places are dropped once they outnumber the live ones; a table is kept at most half full.
void Dict::make_room() {
    const std::size_t places = entries_.size();
    if (places >= SMALL && std::size_t{live_} * 2 < places) drop_dead();
    if (is_small() && entries_.size() < SMALL) return;
    if ((entries_.size() + 1) * 2 > table_size_)
        lay_out_table(std::max<std::size_t>(16, (std::size_t{live_} + 1) * 4));
}

bool Dict::erase(std::string_view key, std::size_t hash) {
    const std::size_t index = live_index(key, hash);
    if (index == std::string_view::npos) return false;
    entries_[index].set_live(false);
    entries_[index].value = Value();
    --live_;
    return true;
}

bool Dict::erase(std::string_view key, std::size_t hash, const Hint& hint) {
    Slot* slot = hinted(hash, hint);
    if (!slot) return erase(key, hash);
    if (!slot->live()) return false;
    slot->set_live(false);
    slot->value = Value();
    --live_;
    return true;
}

void Dict::reserve(std::size_t count) {
    if (is_small() && count <= SMALL) {
        entries_.reserve(count);
        return;
    }
    if (count * 2 > table_size_) lay_out_table(count * 2);
    entries_.reserve(count);
}

// Keeps the live places only, in order: a new layout, so every hint made so far goes stale.
void Dict::drop_dead() {
    if (live_ == entries_.size()) return;
    std::erase_if(entries_, [](const Slot& slot) { return !slot.live(); });
    stamp_ = new_stamp();
    if (!is_small()) lay_out_table(table_size_);
}

// Lays the table out afresh over the places as they stand; the places themselves stay.
void Dict::lay_out_table(std::size_t capacity) {
    std::size_t size = 16;
    while (size < capacity)
        size *= 2;
    if (size == table_size_) {
        std::fill_n(table_.get(), size, 0u);
    } else {
        table_ = std::make_unique<std::uint32_t[]>(size);  // zeroed: every place free
        table_size_ = static_cast<std::uint32_t>(size);
    }
    const std::size_t mask = size - 1;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        std::size_t i = entries_[n].hash & mask;
        while (table_[i] != 0)
            i = (i + 1) & mask;
        table_[i] = static_cast<std::uint32_t>(n + 1);
    }
}

std::vector<std::string> Dict::keys() const {
    std::vector<std::string> out;
    out.reserve(live_);
    for_each([&](const std::string& k, const Value&) { out.push_back(k); });
    return out;
}

}  // namespace vok
