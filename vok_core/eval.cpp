/*
 * Evaluates expression text against an environment, compares values and cuts statement text around
 * quotes. Evaluation compiles the expression first and then runs the result on the environment.
 * Loose equality handles a text against a non-text itself and leaves other pairs to the strict
 * comparison, which recurses through lists and dicts. The scanners share one quote rule: a quote
 * ends at the next same character, with no escapes, and the pieces they return are views, so the
 * scanned text must outlive them.
 */
#include "eval.h"

#include "exec.h"
#include "expr.h"
#include "number.h"

namespace vok {

EvalResult eval_expr(std::string_view expr, const Dict& env, std::optional<bool> vokif_ok) {
    // An explicit setting wins; `_vokif` in the environment counts only when the caller gives
    // none.
    const bool vokif = vokif_ok ? *vokif_ok : truth(env.get("_vokif"));
    return evaluate(*compile_expr(expr, vokif), env);
}

bool plain_equal(const Value& a, const Value& b) {
    // Must precede the kind test, which would call a bool and a number unequal before their values
    // were compared.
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
            // Equal sizes plus each key of x found in y prove the same key set, whatever the
            // order.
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

// Two texts compare by characters, so "1" and "1.0" differ; a failed conversion means unequal, not
// an error.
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

// Empty pieces are kept: splitting `1,"a,b",` at commas gives `1`, `"a,b"` and an empty piece.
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
    // A lone quote is its own first and last character and yields an empty text.
    if (text.size() == 1) return std::string_view();
    return text.substr(1, text.size() - 2);
}

}  // namespace vok
