#include "interpreter/expr.h"

#include "interpreter/decide.h"
#include "interpreter/exec.h"
#include "interpreter/stack_guard.h"
#include "model/messages.h"
#include "model/number.h"
#include "model/pattern.h"
#include "model/text.h"
#include "vok/model.h"
#include "vok/printing.h"

namespace vok {

namespace {

std::unique_ptr<Expr> make(Expr::Kind kind) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    return e;
}

ExprPtr error_expr(std::string message) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::error;
    e->name = std::move(message);
    return e;
}

ExprPtr literal(Value v) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::literal;
    e->value = std::move(v);
    return e;
}

// x(name) / y(name): a button's position.
ExprPtr coordinate(std::string_view s) {
    static const Regex re("^[xXyY]\\s*\\(\\s*(" VOK_NAME_PATTERN ")\\s*\\)\\s*$");
    Match m;
    if (!re.match(s, m)) return nullptr;
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::coordinate;
    e->axis = (s.front() == 'x' || s.front() == 'X') ? 'x' : 'y';
    e->name = std::string(m[1]);
    e->text = std::string(s);
    return e;
}

// A token looked for outside quotes in a text and then in its tails. A tail of a chain starts
// outside quotes, so a token missing from the text is missing from every tail and is not looked
// for again: a long chain stays linear.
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

// `or` and `and`: the lower-case word first, the upper-case one only when it is missing.
struct WordSearch {
    TokenSearch lower, upper;
    std::size_t size() const { return lower.token.size(); }
    std::ptrdiff_t find(std::string_view s) {
        const std::ptrdiff_t at = lower.find(s);
        return at >= 0 ? at : upper.find(s);
    }
};

// `"a"="b"` reads as a comparison of two texts rather than as one odd text.
bool is_quoted_comparison(std::string_view s) {
    static const Regex re("^([\"'])[^\"']*\\1\\s*!?=\\s*([\"'])[^\"']*\\2$");
    return re.match(s);
}

ExprPtr comparison(std::string_view s, const Regex& re, Expr::Kind kind, bool vokif) {
    Match m;
    if (!re.match(s, m)) return nullptr;
    auto e = make(kind);
    auto& parts = e->parts;
    parts.push_back(compile_expr(text::strip(m[1]), vokif));
    // The left side is evaluated first, and its error ends the comparison: the right side is
    // never looked at then. Not compiling it keeps `a = 1 or a = 2 or …` without vok-if linear,
    // where each `=` would nest the whole rest of the text once more.
    if (parts.front()->kind == Expr::Kind::error)
        parts.push_back(error_expr(parts.front()->name));
    else
        parts.push_back(compile_expr(text::strip(m[2]), vokif));
    return e;
}

ExprPtr ordering(std::string_view received, std::string_view s, bool vokif) {
    static const Regex re("^(" VOK_NAME_PATTERN ")\\s*(>=|<=|>|<)\\s*(.+)$");
    Match m;
    if (!re.match(s, m)) return nullptr;
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::ordering;
    e->name = std::string(m[1]);
    e->hash = Dict::hash_of(e->name);
    e->axis = m[2].front();
    e->or_equal = m[2].size() == 2;
    e->text = std::string(received);
    e->parts.push_back(compile_expr(m[3], vokif));
    return e;
}

// What is left once `or`/`and` did not split the text: literals, variables, comparisons.
ExprPtr simple(std::string_view received, std::string_view s, bool vokif) {
    // The left side is the shortest one that works, as `^(.+?)\s*=\s*(.+)$` reads it.
    static const Regex not_equal_re("^" VOK_SHORTEST_HEAD "\\s*+!=\\s*(.+)$");
    static const Regex equal_re("^" VOK_SHORTEST_HEAD "\\s*+=\\s*(.+)$");
    if (auto inner = quoted_inner(s); inner && !is_quoted_comparison(s))
        return literal(Value(*inner));
    if (auto number = read_number(s)) return literal(std::move(*number));
    if (text::is_identifier(s)) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::variable;
        e->name = std::string(s);
        e->hash = Dict::hash_of(e->name);
        return e;
    }
    if (auto e = comparison(s, not_equal_re, Expr::Kind::not_equal, vokif)) return e;
    const bool has_order_pair = s.find(">=") != s.npos || s.find("<=") != s.npos;
    if (!has_order_pair)
        if (auto e = comparison(s, equal_re, Expr::Kind::equal, vokif)) return e;
    if (vokif)
        if (auto e = ordering(received, s, vokif)) return e;
    return error_expr(msg::cannot_evaluate(received));
}

// The head of a text: a coordinate read, the `==` mistake, or nothing.
ExprPtr head(std::string_view s, TokenSearch& double_equals) {
    if (auto e = coordinate(s)) return e;
    // `==` counts inside quotes too, so it is searched for plainly.
    if (!double_equals.absent) {
        double_equals.absent = s.find("==") == std::string_view::npos;
        if (!double_equals.absent) return error_expr(std::string(msg::DOUBLE_EQUALS));
    }
    return nullptr;
}

// A chain of terms joined by one word: each term is compiled whole, the last one after the
// word stops splitting. `last` compiles the final tail.
template <class Last>
ExprPtr chain(Expr::Kind kind, std::string_view received, WordSearch& word,
              TokenSearch& double_equals, bool vokif, Last last) {
    auto e = make(kind);
    auto& parts = e->parts;
    while (true) {
        const std::string_view s = text::strip(received);
        if (auto h = head(s, double_equals)) {
            parts.push_back(std::move(h));
            break;
        }
        const std::ptrdiff_t at = word.find(s);
        if (at < 0) {
            parts.push_back(last(received, s));
            break;
        }
        parts.push_back(compile_expr(s.substr(0, at), vokif));
        received = s.substr(at + word.size());
    }
    if (parts.size() == 1) return std::move(parts.front());  // one term: no chain at all
    return e;
}

ExprPtr compile_checked(std::string_view received, bool vokif) {
    TokenSearch double_equals{"=="};
    if (!vokif) {
        const std::string_view s = text::strip(received);
        if (auto h = head(s, double_equals)) return h;
        return simple(received, s, vokif);
    }
    WordSearch ors{{" or "}, {" OR "}}, ands{{" and "}, {" AND "}};
    // `or` is looked for before `and`, so `and` binds tighter.
    return chain(Expr::Kind::any, received, ors, double_equals, vokif,
                 [&](std::string_view r, std::string_view) {
                     return chain(Expr::Kind::all, r, ands, double_equals, vokif,
                                  [&](std::string_view rr, std::string_view ss) {
                                      return simple(rr, ss, vokif);
                                  });
                 });
}

}  // namespace

ExprPtr compile_expr(std::string_view received, bool vokif) {
    if (stack_nearly_full()) return error_expr(std::string(msg::EXPRESSION_TOO_DEEP));
    try {
        return compile_checked(received, vokif);
    } catch (const PatternTooComplex& too_complex) {
        return error_expr(too_complex.what());
    }
}

namespace {

EvalResult value_of(Value v) {
    return {std::move(v), std::nullopt};
}
EvalResult failed(std::string message) {
    return {Value(), std::move(message)};
}

EvalResult read_coordinate(const Expr& e, const Dict& env) {
    if (!truth(env.get("_xym"))) return failed(std::string(msg::COORDINATES_NEED_XYM));
    const Value* buttons = env.find("__buttons__");
    if (!buttons || !buttons->is_list()) return failed(msg::no_button_list(e.text));
    for (const Value& record : buttons->list()) {
        if (!record.is_dict()) continue;
        const Value* n = record.dict().find("name");
        if (n && n->is_text() && n->text() == e.name)
            return value_of(record.dict().get(e.axis == 'x' ? "x" : "y", Value(0)));
    }
    return failed(msg::no_such_button(e.name));
}

// `or` (stop_on true) and `and` (stop_on false): the first term that decides wins; the last
// term's truth is the answer otherwise.
EvalResult chain_value(const Expr& e, const Dict& env, bool stop_on) {
    for (std::size_t i = 0; i + 1 < e.parts.size(); ++i) {
        EvalResult r = evaluate(*e.parts[i], env);
        if (!r.ok()) return r;
        if (truth(r.value) == stop_on) return value_of(Value(stop_on));
    }
    EvalResult last = evaluate(*e.parts.back(), env);
    if (!last.ok()) return last;
    return value_of(Value(truth(last.value)));
}

}  // namespace

namespace {

EvalResult compare(const Expr& e, const Dict& env, bool equal) {
    // Comparing names and literals, the usual case, needs no copies of the values.
    if (const Value* a = in_place(*e.parts[0], env))
        if (const Value* b = in_place(*e.parts[1], env))
            return value_of(Value(detail::equal_values(*a, *b) == equal));
    EvalResult left = evaluate(*e.parts[0], env);
    if (!left.ok()) return left;
    EvalResult right = evaluate(*e.parts[1], env);
    if (!right.ok()) return right;
    return value_of(Value(detail::equal_values(left.value, right.value) == equal));
}

EvalResult order(const Expr& e, const Dict& env) {
    if (auto result = detail::order_in_place(e, env)) return value_of(Value(*result));
    EvalResult right = evaluate(*e.parts[0], env);
    if (!right.ok()) return right;
    const Value* left = env.find(e.name, e.hash, e.hint);
    if (!left) return failed(msg::undefined_variable(e.name));
    const auto order = compare_numerically(*left, right.value);
    if (!order)
        return failed(msg::comparison_needs_numbers(e.text, e.name, literal_form(*left),
                                                    literal_form(right.value)));
    return value_of(Value(detail::ordered(e, *order)));
}

}  // namespace

EvalResult evaluate(const Expr& e, const Dict& env) {
    // Only the kinds with parts go deeper.
    if (!e.parts.empty() && stack_nearly_full())
        return failed(std::string(msg::EXPRESSION_TOO_DEEP));
    switch (e.kind) {
        case Expr::Kind::literal:
            return value_of(e.value);
        case Expr::Kind::variable: {
            const Value* v = env.find(e.name, e.hash, e.hint);
            return v ? value_of(*v) : failed(msg::undefined_variable(e.name));
        }
        case Expr::Kind::coordinate:
            return read_coordinate(e, env);
        case Expr::Kind::any:
            return chain_value(e, env, true);
        case Expr::Kind::all:
            return chain_value(e, env, false);
        case Expr::Kind::equal:
            return compare(e, env, true);
        case Expr::Kind::not_equal:
            return compare(e, env, false);
        case Expr::Kind::ordering:
            return order(e, env);
        case Expr::Kind::error:
            return failed(e.name);
    }
    return failed(e.name);
}

PreparedExpr::PreparedExpr(std::string text) : text_(std::move(text)) {
    const auto has = [&](std::string_view word) { return text_.find(word) != std::string::npos; };
    vokif_matters_ =
        has(" or ") || has(" OR ") || has(" and ") || has(" AND ") || has("<") || has(">");
}

PreparedExpr::~PreparedExpr() {
    for (auto& form : forms_)
        delete form.load();
}

const Expr& PreparedExpr::compile_form(bool vokif) const {
    std::atomic<const Expr*>& slot = forms_[vokif ? 1 : 0];
    const Expr* made = compile_expr(text_, vokif).release();
    const Expr* expected = nullptr;
    if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return *made;
    delete made;  // another thread prepared it first
    return *expected;
}

EvalResult PreparedExpr::evaluate(const Dict& env) const {
    return vok::evaluate(form_for(env), env);
}

ExprPtr PreparedExpr::plain_form() const {
    if (vokif_matters_) return nullptr;
    ExprPtr form = compile_expr(text_, false);
    const bool plain = form->kind == Expr::Kind::literal || form->kind == Expr::Kind::variable;
    return plain ? std::move(form) : nullptr;
}

const Value* PreparedExpr::in_place_slowly(const Dict& env) const {
    return vok::in_place(form_for(env), env);
}

std::optional<bool> PreparedExpr::test(const Dict& env, std::string& error) const {
    if (const int decided = decide(env); decided >= 0) return decided == 1;
    const Expr& e = form_for(env);
    EvalResult r = vok::evaluate(e, env);
    if (!r.ok()) {
        error = std::move(*r.error);
        return std::nullopt;
    }
    return truth(r.value);
}

}  // namespace vok
