#include "eval.h"

#include <cmath>

#include "exec.h"
#include "messages.h"
#include "number.h"
#include "pattern.h"
#include "stack_guard.h"
#include "text.h"
#include "vok/printing.h"

namespace vok {

namespace {

EvalResult value(Value v) {
    return {std::move(v), std::nullopt};
}
EvalResult error(std::string message) {
    return {Value(), std::move(message)};
}

// Step 2: x(name) / y(name) reads a button's position.
std::optional<EvalResult> coordinate_read(std::string_view s, const Dict& env) {
    static const Regex re("^[xXyY]\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\)\\s*$");
    Match m;
    if (!re.match(s, m)) return std::nullopt;
    if (!truth(env.get("_xym"))) return error(std::string(msg::COORDINATES_NEED_XYM));
    const Value* buttons = env.find("__buttons__");
    if (!buttons || !buttons->is_list()) return error(msg::no_button_list(s));
    const std::string_view name = m[1];
    const char axis = (s.front() == 'x' || s.front() == 'X') ? 'x' : 'y';
    for (const Value& record : buttons->list()) {
        if (!record.is_dict()) continue;
        const Value* n = record.dict().find("name");
        if (n && n->is_text() && n->text() == name)
            return value(record.dict().get(axis == 'x' ? "x" : "y", Value(0)));
    }
    return error(msg::no_such_button(name));
}

// A token looked for outside quotes in a text and then in its tails. A tail of a chain starts
// outside quotes, so a token missing from the text is missing from every tail and is not looked
// for again: a long `or` chain stays linear.
struct TokenSearch {
    std::string_view token;
    bool absent = false;

    std::ptrdiff_t find(std::string_view s) {
        if (absent) return -1;
        const std::ptrdiff_t at = _find_outside_quotes(s, token);
        absent = at < 0;
        return at;
    }
};

// Steps 5 and 6: the first `or`/`and` word outside quotes, lower case before upper case.
struct WordSearch {
    TokenSearch lower, upper;
    std::size_t size() const { return lower.token.size(); }
    std::ptrdiff_t find(std::string_view s) {
        const std::ptrdiff_t at = lower.find(s);
        return at >= 0 ? at : upper.find(s);
    }
};

// `"a"="b"` reads as a comparison of two texts rather than one odd text.
bool is_quoted_comparison(std::string_view s) {
    static const Regex re("^([\"'])[^\"']*\\1\\s*!?=\\s*([\"'])[^\"']*\\2$");
    return re.match(s);
}

std::optional<EvalResult> compare_pair(std::string_view s, const Regex& re, const Dict& env,
                                       bool vokif_ok, bool equal) {
    Match m;
    if (!re.match(s, m)) return std::nullopt;
    EvalResult left = eval_expr(text::strip(m[1]), env, vokif_ok);
    if (!left.ok()) return left;
    EvalResult right = eval_expr(text::strip(m[2]), env, vokif_ok);
    if (!right.ok()) return right;
    const bool same = _smart_eq(left.value, right.value);
    return value(Value(equal ? same : !same));
}

// Step 12: name < value and its three siblings, on numbers only.
std::optional<EvalResult> ordering(std::string_view expr, std::string_view s, const Dict& env,
                                   bool vokif_ok) {
    static const Regex re("^([A-Za-z_][A-Za-z0-9_]*)\\s*(>=|<=|>|<)\\s*(.+)$");
    Match m;
    if (!re.match(s, m)) return std::nullopt;
    EvalResult right = eval_expr(m[3], env, vokif_ok);
    if (!right.ok()) return right;
    const std::string_view name = m[1];
    const Value* left = env.find(name);
    if (!left) return error(msg::undefined_variable(name));
    const auto a = to_fraction(*left);
    const auto b = to_fraction(right.value);
    if (!a || !b)
        return error(msg::comparison_needs_numbers(expr, name, literal_form(*left),
                                                   literal_form(right.value)));
    const std::string_view op = m[2];
    const bool result = op == ">="   ? *a >= *b
                        : op == "<=" ? *a <= *b
                        : op == ">"  ? *a > *b
                                     : *a < *b;
    return value(Value(result));
}

}  // namespace

EvalResult eval_expr(std::string_view expr, const Dict& env, std::optional<bool> vokif_ok) {
    static const Regex not_equal_re("^(.+?)\\s*!=\\s*(.+)$");
    static const Regex equal_re("^(.+?)\\s*=\\s*(.+)$");
    // A chain of `or`/`and` is walked in a loop rather than by recursion, so a long chain
    // costs no stack; `as_truth` remembers that the answer is the truth of what remains.
    if (stack_nearly_full()) return error(std::string(msg::EXPRESSION_TOO_DEEP));
    bool as_truth = false;
    const auto answer = [&](EvalResult r) {
        if (r.ok() && as_truth) r.value = Value(truth(r.value));
        return r;
    };
    TokenSearch double_equals{"=="};
    WordSearch words[] = {{{" or "}, {" OR "}}, {{" and "}, {" AND "}}};
    while (true) {
        const std::string_view s = text::strip(expr);
        if (auto coordinate = coordinate_read(s, env)) return answer(std::move(*coordinate));
        // `==` counts inside quotes too, so it is searched for plainly.
        if (!double_equals.absent) {
            double_equals.absent = s.find("==") == std::string_view::npos;
            if (!double_equals.absent) return error(std::string(msg::DOUBLE_EQUALS));
        }
        if (!vokif_ok) vokif_ok = truth(env.get("_vokif"));
        if (*vokif_ok) {
            bool split = false;
            for (int w = 0; w < 2 && !split; ++w) {
                const std::ptrdiff_t at = words[w].find(s);
                if (at < 0) continue;
                const bool stop_on = w == 0;  // `or` stops on true, `and` on false
                EvalResult left = eval_expr(s.substr(0, at), env, vokif_ok);
                if (!left.ok()) return left;
                if (truth(left.value) == stop_on) return value(Value(stop_on));
                expr = s.substr(at + words[w].size());
                as_truth = split = true;
            }
            if (split) continue;
        }
        if (auto inner = quoted_inner(s); inner && !is_quoted_comparison(s))
            return answer(value(Value(*inner)));
        if (auto number = read_number(s)) return answer(value(std::move(*number)));
        if (text::is_identifier(s)) {
            const Value* v = env.find(s);
            if (!v) return error(msg::undefined_variable(s));
            return answer(value(*v));
        }
        if (auto r = compare_pair(s, not_equal_re, env, *vokif_ok, false))
            return answer(std::move(*r));
        const bool has_order_pair = s.find(">=") != s.npos || s.find("<=") != s.npos;
        if (!has_order_pair)
            if (auto r = compare_pair(s, equal_re, env, *vokif_ok, true))
                return answer(std::move(*r));
        if (*vokif_ok)
            if (auto r = ordering(expr, s, env, *vokif_ok)) return answer(std::move(*r));
        return error(msg::cannot_evaluate(expr));
    }
}

bool plain_equal(const Value& a, const Value& b) {
    if (a.is_number() || a.is_bool()) return (b.is_number() || b.is_bool()) && numbers_equal(a, b);
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::none:
            return true;
        case Value::Kind::text:
            return a.text() == b.text();
        case Value::Kind::list: {
            if (a.same_object(b)) return true;
            const List& x = a.list();
            const List& y = b.list();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!x[i].same_object(y[i]) && !plain_equal(x[i], y[i])) return false;
            return true;
        }
        case Value::Kind::dict: {
            if (a.same_object(b)) return true;
            const Dict& x = a.dict();
            const Dict& y = b.dict();
            if (x.size() != y.size()) return false;
            bool same = true;
            x.for_each([&](const std::string& k, const Value& v) {
                const Value* w = y.find(k);
                same = same && w && (v.same_object(*w) || plain_equal(v, *w));
            });
            return same;
        }
        default:
            return a.same_object(b);
    }
}

bool _smart_eq(const Value& a, const Value& b) {
    if (a.is_text() != b.is_text()) {
        const auto x = to_fraction(a);
        const auto y = to_fraction(b);
        return x && y && *x == *y;
    }
    return plain_equal(a, b);
}

std::ptrdiff_t _find_outside_quotes(std::string_view text, std::string_view token) {
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (text.substr(i).starts_with(token)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

std::vector<std::string_view> _split_outside_quotes(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<std::string_view> quoted_inner(std::string_view text) {
    if (text.empty() || (text.front() != '"' && text.front() != '\'') ||
        text.back() != text.front())
        return std::nullopt;
    if (text.size() == 1) return std::string_view();
    return text.substr(1, text.size() - 2);
}

}  // namespace vok
