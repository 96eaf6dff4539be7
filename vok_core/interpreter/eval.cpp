#include "interpreter/eval.h"

#include <set>
#include <utility>
#include <vector>

#include "interpreter/exec.h"
#include "interpreter/expr.h"
#include "model/number.h"

namespace vok {

EvalResult eval_expr(std::string_view expr, const Dict& env, std::optional<bool> vokif_ok) {
    const bool vokif = vokif_ok ? *vokif_ok : truth(env.get("_vokif"));
    return evaluate(*compile_expr(expr, vokif), env);
}

namespace {

bool is_container(const Value& v) {
    return v.is_list() || v.is_dict();
}

// Two values that hold no list or mapping, or two that are the same object.
bool flat_equal(const Value& a, const Value& b) {
    // Numbers and booleans are compared with each other by numeric value, so this has to come
    // before the test that rejects differing kinds.
    if (a.is_number() || a.is_bool()) return (b.is_number() || b.is_bool()) && numbers_equal(a, b);
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::none:
            return true;
        case Value::Kind::text:
            return a.text() == b.text();
        default:
            return a.same_object(b);
    }
}

// Containers are compared with a work list instead of recursion, so that nesting of any depth
// cannot exhaust the stack, and a pair of containers met again while it is being compared
// counts as equal, so that lists that contain themselves compare without end.
class ContainerComparison {
  public:
    // The work list points into the compared containers instead of copying items, so neither side
    // may change until this returns.
    bool run(const Value& a, const Value& b) {
        if (!add(a, b)) return false;
        while (!todo_.empty()) {
            const auto [x, y] = todo_.back();
            todo_.pop_back();
            if (!(x->is_list() ? lists(x->list(), y->list()) : dicts(x->dict(), y->dict())))
                return false;
        }
        return true;
    }

  private:
    // Compares at once what needs no work list; queues a pair of containers.
    bool add(const Value& a, const Value& b) {
        if (a.same_object(b)) return true;
        if (!is_container(a) || !is_container(b)) return flat_equal(a, b);
        if (a.kind() != b.kind()) return false;
        const void* x = a.is_list() ? static_cast<const void*>(&a.list()) : &a.dict();
        const void* y = b.is_list() ? static_cast<const void*>(&b.list()) : &b.dict();
        // A pair stays in `seen_` for good, so it is walked once. With x = [x] and y = [y],
        // walking (x, y) meets (x, y) again, queues nothing, and the run ends equal. Assuming
        // equality is sound because any difference found elsewhere still ends the run with false.
        if (seen_.insert({x, y}).second) todo_.push_back({&a, &b});
        return true;
    }
    bool lists(const List& x, const List& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!add(x[i], y[i])) return false;
        return true;
    }
    bool dicts(const Dict& x, const Dict& y) {
        if (x.size() != y.size()) return false;
        bool same = true;
        x.for_each([&](const std::string& k, const Value& v) {
            const Value* w = same ? y.find(k) : nullptr;
            // Sizes already match, so finding each key of x in y proves the key sets equal,
            // whatever their order. After a mismatch the remaining entries do no lookup.
            same = w && add(v, *w);
        });
        return same;
    }

    std::vector<std::pair<const Value*, const Value*>> todo_;
    std::set<std::pair<const void*, const void*>> seen_;
};

}  // namespace

bool plain_equal(const Value& a, const Value& b) {
    if (a.same_object(b)) return true;
    if (!is_container(a) || !is_container(b)) return flat_equal(a, b);
    return ContainerComparison().run(a, b);
}

bool _smart_eq(const Value& a, const Value& b) {
    // Applies when exactly one side is a text; no numeric order means unequal. Two texts compare
    // by characters, so "1.0" and "1" differ, and list items compare plainly, so ["5"] and [5]
    // differ.
    if (a.is_text() != b.is_text()) {
        const auto order = compare_numerically(a, b);
        return order && *order == 0;
    }
    return plain_equal(a, b);
}

namespace {

// Walks `text` as the language quotes it: a single or double quote opens a run that the same
// quote closes. Asks `stop` at each place outside a run (quotes themselves excluded) and gives
// the first place it agrees to, or npos.
template <class Stop>
std::size_t scan_outside_quotes(std::string_view text, Stop stop) {
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (stop(i)) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::ptrdiff_t _find_outside_quotes(std::string_view text, std::string_view token) {
    const std::size_t at =
        scan_outside_quotes(text, [&](std::size_t i) { return text.substr(i).starts_with(token); });
    return at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}

std::vector<std::string_view> _split_outside_quotes(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    scan_outside_quotes(text, [&](std::size_t i) {
        if (text[i] == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
        return false;
    });
    pieces.push_back(text.substr(start));
    return pieces;
}

// Only the first and last characters are tested, and a lone quote character counts as an empty
// quoted text.
std::optional<std::string_view> quoted_inner(std::string_view text) {
    if (text.empty() || (text.front() != '"' && text.front() != '\'') ||
        text.back() != text.front())
        return std::nullopt;
    if (text.size() == 1) return std::string_view();
    return text.substr(1, text.size() - 2);
}

}  // namespace vok
