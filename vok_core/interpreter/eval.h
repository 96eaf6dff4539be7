// Expressions: the conditions of `if` and until-loops, loop counts and call arguments.
//
// There is no expression tree: the evaluator applies a fixed order of tests to the text, each
// of which answers or splits the text and evaluates the pieces the same way. It knows
// literals, variables, coordinate reads, `=` and `!=`, and after `import vok-if` the words
// `or` and `and` and the ordering comparisons. It never changes the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vok/value.h"

namespace vok {

struct EvalResult {
    Value value;
    std::optional<std::string> error;
    bool ok() const { return !error; }
};

// `vokif_ok` absent: whether the program has run `import vok-if`.
EvalResult eval_expr(std::string_view expr, const Dict& env,
                     std::optional<bool> vokif_ok = std::nullopt);

bool _smart_eq(const Value& a, const Value& b);
inline bool _smart_neq(const Value& a, const Value& b) {
    return !_smart_eq(a, b);
}
// Plain equality: same kind and value (numbers across kinds), lists item by item.
bool plain_equal(const Value& a, const Value& b);

// Quoted stretches open with `"` or `'` and end at the same character; no escapes.
std::ptrdiff_t _find_outside_quotes(std::string_view text, std::string_view token);
std::vector<std::string_view> _split_outside_quotes(std::string_view text, char separator = ',');

// The text between a quote pair that opens and closes `text`, when it has one.
std::optional<std::string_view> quoted_inner(std::string_view text);

}  // namespace vok
