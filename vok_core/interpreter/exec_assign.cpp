// Assignment: joined texts, lists, texts, numbers, one plus or minus, copies, string reads.
//
// Which of those rules a right-hand side falls under depends on its text alone, so the text is
// sorted once into a prepared form; only the variable lookups happen on every run.
#include <algorithm>

#include "interpreter/eval.h"
#include "interpreter/exec.h"
#include "interpreter/exec_rules.h"
#include "interpreter/name_ref.h"
#include "interpreter/small_operand.h"
#include "interpreter/string_commands.h"
#include "model/messages.h"
#include "model/number.h"
#include "model/pattern.h"
#include "model/small_vector.h"
#include "model/text.h"
#include "vok/printing.h"

namespace vok {

namespace {

struct Computed {
    Value value;
    std::optional<std::string> error;
};
Computed fail(std::string message) {
    return {Value(), std::move(message)};
}

using Name = NameRef;

// A joined part, a list item or an operand: a fixed value, a variable, or a fault.
struct Piece {
    enum class Kind { value, variable, fault } kind;
    Value value;    // value
    Name name{""};  // variable; for a fault, the message
};

struct PreparedAssign : Prepared {
    enum class Rule { joined, list, value, sum, copy, fault } rule = Rule::copy;
    Name target{""};
    bool appends = false;       // joined, starting with the target and not naming it again
    std::vector<Piece> pieces;  // joined parts, list items, or the two operands
    bool minus = false;
    // A sum whose operands are names or small whole numbers: the counting step, read flat.
    bool small_sum = false;
    SmallOperand small[2];
    Value value;       // value
    std::string text;  // copy: the right-hand text; fault: the message
    std::size_t text_hash = 0;
    Dict::Hint text_hint;
    std::optional<StrRead> read;  // copy: the string read it may be
};

Piece fixed(Value v) {
    return {Piece::Kind::value, std::move(v), Name("")};
}
Piece variable(std::string_view name) {
    return {Piece::Kind::variable, Value(), Name(name)};
}
Piece fault(std::string message) {
    return {Piece::Kind::fault, Value(), Name(message)};
}

void prepare_joined(PreparedAssign& p, const List& parts) {
    p.rule = PreparedAssign::Rule::joined;
    for (const Value& part : parts) {
        const Dict& d = part.dict();
        if (const Value* lit = d.find("lit"))
            p.pieces.push_back(fixed(*lit));
        else
            p.pieces.push_back(variable(d.get("ref").text()));
    }
    const auto names_target = [&](const Piece& piece) {
        return piece.kind == Piece::Kind::variable && piece.name.text == p.target.text;
    };
    p.appends = !p.pieces.empty() && names_target(p.pieces.front()) &&
                std::none_of(p.pieces.begin() + 1, p.pieces.end(), names_target);
}

// A list item: quoted text, number or variable; an empty item is an error where it stands.
void prepare_list(PreparedAssign& p, std::string_view inside) {
    p.rule = PreparedAssign::Rule::list;
    const std::string_view stripped = text::strip(inside);
    if (stripped.empty()) return;
    for (std::string_view raw : _split_outside_quotes(stripped)) {
        const std::string_view piece = text::strip(raw);
        if (piece.empty()) {
            p.pieces.push_back(fault(msg::empty_list_item(p.target.text)));
        } else if (auto inner = quoted_inner(piece)) {
            p.pieces.push_back(fixed(Value(*inner)));
        } else if (auto number = read_number(piece)) {
            p.pieces.push_back(fixed(std::move(*number)));
        } else {
            p.pieces.push_back(variable(piece));
        }
    }
}

Piece operand(std::string_view text) {
    if (auto inner = quoted_inner(text)) return fixed(Value(*inner));
    if (auto number = read_number(text)) return fixed(std::move(*number));
    return variable(text);
}

bool small_operand(const Piece& piece, SmallOperand& out) {
    if (piece.kind == Piece::Kind::variable) {
        out.is_name = true;
        out.name = piece.name;
        return true;
    }
    if (piece.kind == Piece::Kind::value && piece.value.is_small()) {
        out.number = piece.value.as_small();
        return true;
    }
    return false;
}

// A sum: the shortest left side that works, as `^(.+?)\s*([+-])\s*(.+)$` reads it. A text too
// long and involved to split is an error of the statement.
bool prepare_sum(PreparedAssign& p, std::string_view v) {
    static const Regex re("^" VOK_SHORTEST_HEAD "\\s*+([+-])\\s*(.+)$");
    Match m;
    try {
        if (!re.match(v, m)) return false;
    } catch (const PatternTooComplex& too_complex) {
        p.rule = PreparedAssign::Rule::fault;
        p.text = too_complex.what();
        return true;
    }
    p.rule = PreparedAssign::Rule::sum;
    p.pieces.push_back(operand(text::strip(m[1])));
    p.pieces.push_back(operand(text::strip(m[3])));
    p.minus = m[2] == "-";
    p.small_sum = small_operand(p.pieces[0], p.small[0]) && small_operand(p.pieces[1], p.small[1]);
    return true;
}

std::unique_ptr<const Prepared> prepare(const Node& node) {
    auto p = std::make_unique<PreparedAssign>();
    p->target = Name(node.get("name").text());
    if (const Value* concat = node.find("concat"); concat && concat->is_list()) {
        prepare_joined(*p, concat->list());
        return p;
    }
    const Value raw = node.get("value");
    const std::string_view v = raw.is_text() ? std::string_view(raw.text()) : std::string_view();
    if (v.size() >= 2 && v.front() == '[' && v.back() == ']') {
        prepare_list(*p, v.substr(1, v.size() - 2));
    } else if (auto inner = quoted_inner(v)) {
        p->rule = PreparedAssign::Rule::value;
        p->value = Value(*inner);
    } else if (auto number = read_number(v)) {
        p->rule = PreparedAssign::Rule::value;
        p->value = std::move(*number);
    } else if (!prepare_sum(*p, v)) {
        p->rule = PreparedAssign::Rule::copy;
        p->text = std::string(v);
        p->text_hash = Dict::hash_of(v);
        p->read = _match_str_read_val(v);
    }
    return p;
}

// The values of the joined parts from `first` on, or the error of the first one missing.
std::optional<std::string> joined_parts(const PreparedAssign& p, const Dict& env, std::size_t first,
                                        SmallVector<const Value*, 8>& parts) {
    for (std::size_t i = first; i < p.pieces.size(); ++i) {
        const Piece& piece = p.pieces[i];
        const Value* v = piece.kind == Piece::Kind::value ? &piece.value : piece.name.in(env);
        if (!v) return msg::undefined_variable(piece.name.text);
        parts.push_back(v);
    }
    return std::nullopt;
}

Computed joined_text(const PreparedAssign& p, const Dict& env) {
    SmallVector<const Value*, 8> parts;
    if (auto error = joined_parts(p, env, 0, parts)) return fail(std::move(*error));
    std::size_t size = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i]->is_text()) size += parts[i]->text().size();
    charge_memory(size, Growth::text);
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < parts.size(); ++i)
        append_printed_form(out, *parts[i]);
    return {Value(std::move(out)), std::nullopt};
}

// `s = s and …` where only this variable holds its text: the parts are appended to it where it
// stands, so building a text in a loop costs its length once instead of once per pass. False
// when the text is shared or not a text; nothing has changed then.
bool append_in_place(const PreparedAssign& p, Dict& env, std::optional<std::string>& error) {
    Value* target = env.find(p.target.text, p.target.hash, p.target.hint);
    std::string* text = target ? target->unique_text() : nullptr;
    if (!text) return false;
    SmallVector<const Value*, 8> parts;
    if ((error = joined_parts(p, env, 1, parts))) return true;
    std::size_t size = text->size();
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i]->is_text()) size += parts[i]->text().size();
    if (size > text->capacity()) charge_memory(2 * size, Growth::text);  // the text doubles
    for (std::size_t i = 0; i < parts.size(); ++i)
        append_printed_form(*text, *parts[i]);
    return true;
}

Computed list_value(const PreparedAssign& p, const Dict& env) {
    charge_memory(sizeof(List) + p.pieces.size() * sizeof(Value), Growth::list);
    List items;
    items.reserve(p.pieces.size());
    for (const Piece& piece : p.pieces) {
        switch (piece.kind) {
            case Piece::Kind::fault:
                return fail(piece.name.text);
            case Piece::Kind::value:
                items.push_back(piece.value);
                break;
            case Piece::Kind::variable: {
                const Value* v = piece.name.in(env);
                if (!v) return fail(msg::bad_list_item(piece.name.text));
                items.push_back(*v);  // a list goes in as the same list
                break;
            }
        }
    }
    return {Value::new_list(std::move(items)), std::nullopt};
}

// The two operands of a sum in place; the first one missing is left null.
[[gnu::always_inline]] inline void sum_operands(const PreparedAssign& p, const Dict& env,
                                                const Value* (&operands)[2]) {
    for (std::size_t i = 0; i < 2; ++i) {
        const Piece& piece = p.pieces[i];
        operands[i] = piece.kind == Piece::Kind::value ? &piece.value : piece.name.in(env);
        if (!operands[i]) return;
    }
}

// Small whole numbers and fractions go through sum_in_place first; this is every other sum.
Computed sum(const PreparedAssign& p, const Dict& env) {
    const Value* operands[2] = {nullptr, nullptr};
    sum_operands(p, env, operands);
    for (std::size_t i = 0; i < 2; ++i)
        if (!operands[i]) return fail(msg::undefined_variable(p.pieces[i].name.text));
    auto result = p.minus ? subtract_numbers(*operands[0], *operands[1])
                          : add_numbers(*operands[0], *operands[1]);
    if (!result) return fail(std::string(msg::ARITHMETIC_NEEDS_NUMBERS));
    return {std::move(*result), std::nullopt};
}

Computed copy_or_read(const PreparedAssign& p, const Dict& env) {
    if (const Value* existing = env.find(p.text, p.text_hash, p.text_hint))
        return {*existing, std::nullopt};
    if (p.read) {
        EvalResult r = _eval_str_read(*p.read, env);
        return {std::move(r.value), std::move(r.error)};
    }
    return fail(msg::undefined_variable(p.text));
}

// The counting step `a = a + 1` and its kin on small whole numbers and fractions, written
// straight into the target; false (nothing written) for every other case, which the general
// rule then handles.
bool sum_in_place(const PreparedAssign& p, Dict& env) {
    if (p.small_sum) {
        std::int64_t x = 0, y = 0, out = 0;
        if (p.small[0].read(env, x) && p.small[1].read(env, y) &&
            !(p.minus ? __builtin_sub_overflow(x, y, &out) : __builtin_add_overflow(x, y, &out))) {
            p.target.entry(env).set_small(out);
            return true;
        }
    }
    const Value* operands[2] = {nullptr, nullptr};
    sum_operands(p, env, operands);
    if (!operands[0] || !operands[1]) return false;
    const Value &a = *operands[0], &b = *operands[1];
    if (a.is_small() && b.is_small()) {
        std::int64_t out;
        const std::int64_t x = a.as_small(), y = b.as_small();
        if (p.minus ? __builtin_sub_overflow(x, y, &out) : __builtin_add_overflow(x, y, &out))
            return false;
        p.target.entry(env).set_small(out);
        return true;
    }
    double x = 0, y = 0;
    if (!small_as_fraction(a, x) || !small_as_fraction(b, y)) return false;
    p.target.entry(env).set_fraction(p.minus ? x - y : x + y);
    return true;
}

Computed right_hand_value(const PreparedAssign& p, const Dict& env) {
    switch (p.rule) {
        case PreparedAssign::Rule::joined:
            return joined_text(p, env);
        case PreparedAssign::Rule::list:
            return list_value(p, env);
        case PreparedAssign::Rule::value:
            return {p.value, std::nullopt};
        case PreparedAssign::Rule::sum:
            return sum(p, env);
        case PreparedAssign::Rule::copy:
            return copy_or_read(p, env);
        case PreparedAssign::Rule::fault:
            return fail(p.text);
    }
    return fail(msg::undefined_variable(p.text));
}

}  // namespace

namespace {

// Every assignment but a sum of small numbers. Out of line, so that the counting step stays a
// few instructions.
[[gnu::noinline]] Outcome assign_generally(const PreparedAssign& p, Exec& exec) {
    auto guard = exec.lock();
    if (p.appends) {
        std::optional<std::string> error;
        if (append_in_place(p, *exec.env, error))
            return error ? Outcome::error(std::move(*error)) : Outcome::ok();
    }
    Computed c = right_hand_value(p, *exec.env);
    if (c.error) return Outcome::error(std::move(*c.error));
    p.target.set(*exec.env, std::move(c.value));
    return Outcome::ok();
}

}  // namespace

Outcome _exec_assign(const Node& node, Exec& exec) {
    const auto& p = prepared<PreparedAssign>(node, [&] { return prepare(node); });
    if (p.rule == PreparedAssign::Rule::sum) {
        auto guard = exec.lock();
        if (sum_in_place(p, *exec.env)) return Outcome::ok();
    }
    return assign_generally(p, exec);
}

}  // namespace vok
