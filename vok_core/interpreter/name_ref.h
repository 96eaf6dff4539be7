// A name a prepared statement reads or writes on every pass, with its hash worked out once and
// the hint of where it was found last.
#pragma once

#include <string>
#include <string_view>

#include "vok/value.h"

namespace vok {

struct NameRef {
    explicit NameRef(std::string_view t = {}) : text(t), hash(Dict::hash_of(text)) {}
    std::string text;
    std::size_t hash;
    Dict::Hint hint;

    const Value* in(const Dict& env) const { return env.find(text, hash, hint); }
    void set(Dict& env, Value value) const { env.set(text, hash, std::move(value), hint); }
    // The entry, made holding none when there was none (`added` says which).
    Value& entry(Dict& env, bool& added) const { return env.find_or_add(text, hash, hint, added); }
    Value& entry(Dict& env) const {
        bool added;  // set by every lookup
        return entry(env, added);
    }
};

}  // namespace vok
