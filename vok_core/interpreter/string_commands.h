// The /len/ and /str/ command family at run time: three reads (length, one character,
// contains) and four changes (upper case, lower case, append to a list, replace a list item).
// The command lines themselves are read by the parser (parser/forms_string.h); here are the
// reads on the right of an assignment and what every command does when it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interpreter/eval.h"
#include "vok/node.h"

namespace vok {

// A reading command on the right of an assignment.
struct StrRead {
    enum class Kind { len, character, about } kind = Kind::len;
    std::string name;
    Value index;           // for `character`
    std::string sub;       // for `about`
    std::size_t hash = 0;  // of `name`
    Dict::Hint hint;       // where the name sits in the environment
};
std::optional<StrRead> _match_str_read_val(std::string_view text);
EvalResult _eval_str_read(const StrRead& read, const Dict& env);

// The value an appended or replacing item stands for: a quoted text, a number, a variable's
// value, or else the written text itself.
Value _str_item_value(std::string_view item, const Dict& env);

}  // namespace vok
