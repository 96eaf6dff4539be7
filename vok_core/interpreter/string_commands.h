// The /len/ and /str/ command family: three reads (length, one character, contains) and four
// changes (upper case, lower case, append to a list, replace a list item).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interpreter/eval.h"
#include "vok/node.h"

namespace vok {

// A stand-alone command line, or null. The statement carries `line`.
NodePtr _parse_str_command(std::string_view text, int line);

// A reading command on the right of an assignment.
struct StrRead {
    enum class Kind { len, character, about } kind;
    std::string name;
    Value index;      // for `character`
    std::string sub;  // for `about`
};
std::optional<StrRead> _match_str_read_val(std::string_view text);
EvalResult _eval_str_read(const StrRead& read, const Dict& env);

// The value an appended or replacing item stands for: a quoted text, a number, a variable's
// value, or else the written text itself.
Value _str_item_value(std::string_view item, const Dict& env);

}  // namespace vok
