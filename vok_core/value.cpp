#include "vok/value.h"

#include "bigint.h"

namespace vok {

Value::Value(BigIntPtr b) {
    if (auto small = fits_int64(b->v)) {
        data_ = *small;
    } else {
        data_ = std::move(b);
    }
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
            return std::get<CallablePtr>(data_) == std::get<CallablePtr>(other.data_);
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

const Value* Dict::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
}

Value* Dict::find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
}

Value Dict::get(std::string_view key, Value fallback) const {
    const Value* v = find(key);
    return v ? *v : std::move(fallback);
}

void Dict::set(std::string_view key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return;
    }
    index_.emplace(std::string(key), entries_.size());
    entries_.push_back(Slot{std::string(key), std::move(value), true});
    ++live_;
}

bool Dict::erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    Slot& slot = entries_[it->second];
    slot.live = false;
    slot.value = Value();
    index_.erase(it);
    --live_;
    if (entries_.size() > 16 && live_ * 2 < entries_.size()) compact();
    return true;
}

void Dict::compact() {
    std::vector<Slot> kept;
    kept.reserve(live_);
    index_.clear();
    for (auto& slot : entries_) {
        if (!slot.live) continue;
        index_.emplace(slot.key, kept.size());
        kept.push_back(std::move(slot));
    }
    entries_ = std::move(kept);
}

std::vector<std::string> Dict::keys() const {
    std::vector<std::string> out;
    out.reserve(live_);
    for_each([&](const std::string& k, const Value&) { out.push_back(k); });
    return out;
}

}  // namespace vok
