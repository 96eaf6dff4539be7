// Assignment: lists, texts, numbers, one plus or minus, copies.
#include "eval.h"
#include "exec.h"
#include "exec_rules.h"
#include "messages.h"
#include "number.h"
#include "pattern.h"
#include "text.h"
#include "vok/printing.h"

namespace vok {

namespace {

// When error is set, value is only a placeholder, so callers must test error first.
struct Computed {
    Value value;
    std::optional<std::string> error;
};
Computed fail(std::string message) {
    return {Value(), std::move(message)};
}

// A joined value: literal parts as they are, names as their printed form.
Computed joined_text(const List& parts, const Dict& env) {
    std::string out;
    for (const Value& part : parts) {
        const Dict& p = part.dict();
        if (const Value* lit = p.find("lit")) {
            out += lit->text();
            continue;
        }
        const std::string& name = p.get("ref").text();
        const Value* v = env.find(name);
        // The first undefined name drops the text built so far, so no partial join is ever
        // assigned.
        if (!v) return fail(msg::undefined_variable(name));
        out += printed_form(*v);
    }
    return {Value(std::move(out)), std::nullopt};
}

// Takes the text between the brackets. Each item is tried as quoted text, then number, then
// variable, so "5" in quotes stays a text; one bad item fails the whole list.
Computed list_literal(std::string_view inside, std::string_view name, const Dict& env) {
    List items;
    const std::string_view stripped = text::strip(inside);
    // Without this early return the split would hand back one empty piece, and `[]` would be
    // reported as having an empty item.
    if (stripped.empty()) return {Value::new_list(), std::nullopt};
    for (std::string_view raw : _split_outside_quotes(stripped)) {
        const std::string_view piece = text::strip(raw);
        if (piece.empty()) return fail(msg::empty_list_item(name));
        if (auto inner = quoted_inner(piece)) {
            items.emplace_back(*inner);
        } else if (auto number = read_number(piece)) {
            items.push_back(std::move(*number));
        } else if (const Value* v = env.find(piece)) {
            items.push_back(*v);
        } else {
            return fail(msg::bad_list_item(piece));
        }
    }
    return {Value::new_list(std::move(items)), std::nullopt};
}

// An operand of a sum: a quoted text, a number or a variable.
std::optional<Value> operand(std::string_view text, const Dict& env) {
    if (auto inner = quoted_inner(text)) return Value(*inner);
    if (auto number = read_number(text)) return number;
    if (const Value* v = env.find(text)) return *v;
    return std::nullopt;
}

// An empty optional means "not a sum" and lets the caller try other readings; a Computed with an
// error means it was a sum and failed, which ends the search.
std::optional<Computed> plus_minus(std::string_view v, const Dict& env) {
    // The lazy first group needs at least one character, so a leading minus stays with the left
    // operand: `-5+3` splits into `-5` and `3`. The split falls on the first sign after that, so
    // `a-b+c` gives `a` and `b+c`, and the latter is looked up whole as a single operand.
    static const Regex re("^(.+?)\\s*([+-])\\s*(.+)$");
    Match m;
    if (!re.match(v, m)) return std::nullopt;
    const std::string_view left_text = text::strip(m[1]);
    const std::string_view right_text = text::strip(m[3]);
    auto left = operand(left_text, env);
    if (!left) return fail(msg::undefined_variable(left_text));
    auto right = operand(right_text, env);
    if (!right) return fail(msg::undefined_variable(right_text));
    auto result = m[2] == "+" ? add_numbers(*left, *right) : subtract_numbers(*left, *right);
    if (!result) return fail(std::string(msg::ARITHMETIC_NEEDS_NUMBERS));
    return Computed{std::move(*result), std::nullopt};
}

// The readings are tried in a fixed order and the first that fits decides.
Computed right_hand_value(const Node& node, std::string_view name, const Dict& env) {
    if (const Value* concat = node.find("concat"); concat && concat->is_list())
        return joined_text(concat->list(), env);
    // v is a view into raw's text, so raw has to stay alive until the function returns. A value
    // that isn't a text is handled as an empty one.
    const Value raw = node.get("value");
    const std::string_view v = raw.is_text() ? std::string_view(raw.text()) : std::string_view();
    // The size test comes first because front() and back() may not be called on an empty view.
    if (v.size() >= 2 && v.front() == '[' && v.back() == ']')
        return list_literal(v.substr(1, v.size() - 2), name, env);
    if (auto inner = quoted_inner(v)) return {Value(*inner), std::nullopt};
    if (auto number = read_number(v)) return {std::move(*number), std::nullopt};
    // Tried after plain numbers but before names and string reads, so those two only see text that
    // the sum pattern did not match.
    if (auto sum = plus_minus(v, env)) return std::move(*sum);
    if (const Value* existing = env.find(v)) return {*existing, std::nullopt};
    if (auto read = eval_string_read(v, env))
        return {std::move(read->value), std::move(read->error)};
    return fail(msg::undefined_variable(v));
}

}  // namespace

// The lock is held from reading the operands to storing the result, so no other holder can change
// a variable in between. The name is set only after success; a failed assignment leaves its old
// value in place.
Outcome _exec_assign(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    const std::string name = node.get("name").text();
    Computed c = right_hand_value(node, name, *exec.env);
    if (c.error) return Outcome::error(std::move(*c.error));
    exec.env->set(name, std::move(c.value));
    return Outcome::ok();
}

}  // namespace vok
