// Assignment: joined texts, lists, texts, numbers, one plus or minus, copies, string reads.
//
// Which of those rules a right-hand side falls under depends on its text alone, so the text is
// sorted once into a prepared form; only the variable lookups happen on every run.
#include <algorithm>
#include <limits>

#include "interpreter/counting_step.h"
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

struct PreparedAssign : PreparedWithStep {
    enum class Rule { joined, list, value, sum, copy, fault } rule = Rule::copy;
    bool appends = false;       // joined, starting with the target and not naming it again
    std::vector<Piece> pieces;  // joined parts, list items, or the two operands
    bool minus = false;
    // A sum whose operands (`small`) are names or small whole numbers: the counting step, read
    // flat.
    bool small_sum = false;
    // The small sum as an addition, a subtracted number written negated; false when it still
    // subtracts (a name, or the one number that has no negation).
    bool small_minus = false;
    // A sum whose first operand is the target (`a = a + 1`): written where it was read.
    bool target_first = false;
    // The step a run without a lock tries flat, calling nothing, before the full rule.
    enum class Flat : std::uint8_t {
        none,         // not a sum
        count_self,   // `a = a + 1`: a name plus a small number, into the name
        count_other,  // `m = n - 1`: a name plus a small number, into another name
        small,        // any other sum of names and small numbers
        fraction,     // any other sum: fractions, and the values no flat step reads
    } flat = Flat::none;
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
    p.small_minus = p.minus;
    if (p.minus && !p.small[1].is_name &&
        p.small[1].number != std::numeric_limits<std::int64_t>::min()) {
        p.small[1].number = -p.small[1].number;
        p.small_minus = false;
    }
    p.target_first =
        p.pieces[0].kind == Piece::Kind::variable && p.pieces[0].name.text == p.target.text;
    using Flat = PreparedAssign::Flat;
    if (!p.small_sum)
        p.flat = Flat::fraction;
    else if (p.small[0].is_name && !p.small[1].is_name && !p.small_minus) {
        p.flat = p.target_first ? Flat::count_self : Flat::count_other;
        p.step = {p.target_first ? CountingStep::Into::self : CountingStep::Into::other,
                  p.small[1].number};
    } else
        p.flat = Flat::small;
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

// The counting step `a = a + 1`, `m = n - 1` on small whole numbers, written straight into the
// target; false (nothing written) when an operand holds no small whole number or the result
// leaves 64 bits. Inline where the statement runs.
[[gnu::always_inline]] inline bool count_in_place(const PreparedAssign& p, Dict& env) {
    std::int64_t x = 0, y = 0, out = 0;
    Value* left = nullptr;
    if (p.small[0].is_name) {
        const NameRef& name = p.small[0].name;
        left = env.find(name.text, name.hash, name.hint);
        if (!left || !left->is_small()) [[unlikely]]
            return false;
        x = left->as_small();
    } else {
        x = p.small[0].number;
    }
    // Reading the second operand moves nothing: `left` still points at its entry.
    if (!p.small[1].read(env, y)) [[unlikely]]
        return false;
    if (p.small_minus ? __builtin_sub_overflow(x, y, &out) : __builtin_add_overflow(x, y, &out))
        [[unlikely]]
        return false;
    if (p.target_first)
        left->replace_small(out);
    else
        p.target.entry(env).set_small(out);
    return true;
}

// The counting steps `a = a + 1` and `m = n - 1` (a name plus a small number) on the terms of
// count_flat below.
[[gnu::always_inline]] inline bool count_self_flat(const PreparedAssign& p, Dict& env) {
    Value* a = env.hinted_entry(p.small[0].name.hash, p.small[0].name.hint);
    std::int64_t out = 0;
    if (!a || !a->is_small() || __builtin_add_overflow(a->as_small(), p.small[1].number, &out))
        [[unlikely]]
        return false;
    a->replace_small(out);
    return true;
}
[[gnu::always_inline]] inline bool count_other_flat(const PreparedAssign& p, Dict& env) {
    const Value* n = env.hinted_entry(p.small[0].name.hash, p.small[0].name.hint);
    std::int64_t out = 0;
    if (!n || !n->is_small() || __builtin_add_overflow(n->as_small(), p.small[1].number, &out))
        [[unlikely]]
        return false;
    Value* target = env.hinted_entry(p.target.hash, p.target.hint);
    if (!target || !target->is_inline()) [[unlikely]]
        return false;
    target->set_small(out);
    return true;
}

// The same counting step where every name is where its hint says and the target holds nothing
// on the heap; false (nothing written) otherwise. It calls nothing, so a run without a lock
// does the step without saving a register.
[[gnu::always_inline]] inline bool count_flat(const PreparedAssign& p, Dict& env) {
    std::int64_t x = 0, y = 0, out = 0;
    Value* left = nullptr;
    if (!p.small[0].read_hinted(env, x, &left) || !p.small[1].read_hinted(env, y)) [[unlikely]]
        return false;
    if (p.small_minus ? __builtin_sub_overflow(x, y, &out) : __builtin_add_overflow(x, y, &out))
        [[unlikely]]
        return false;
    if (p.target_first) {
        left->replace_small(out);
        return true;
    }
    Value* target = env.hinted_entry(p.target.hash, p.target.hint);
    if (!target || !target->is_inline()) [[unlikely]]
        return false;
    target->set_small(out);
    return true;
}

// A sum with a fraction in it (`v = v + 0.5`) on the same terms as count_flat; false (nothing
// written) otherwise, and for two small whole numbers, which the full rule adds.
[[gnu::always_inline]] inline bool fraction_sum_flat(const PreparedAssign& p, Dict& env) {
    const Piece &left = p.pieces[0], &right = p.pieces[1];
    Value* first = nullptr;  // the first operand's entry when it is a name
    const Value* a = &left.value;
    if (left.kind == Piece::Kind::variable)
        a = first = env.hinted_entry(left.name.hash, left.name.hint);
    const Value* b = right.kind == Piece::Kind::variable
                         ? env.hinted_entry(right.name.hash, right.name.hint)
                         : &right.value;
    if (!a || !b) [[unlikely]]
        return false;
    double x = 0, y = 0;
    if (a->is_small() && b->is_small()) return false;
    if (!small_as_fraction(*a, x) || !small_as_fraction(*b, y)) return false;
    Value* target = p.target_first ? first : env.hinted_entry(p.target.hash, p.target.hint);
    if (!target || !target->is_inline()) [[unlikely]]
        return false;
    target->set_fraction(p.minus ? x - y : x + y);
    return true;
}

// Every other sum of small whole numbers and fractions, written straight into the target;
// false (nothing written) for every other case, which the general rule then handles.
[[gnu::noinline]] bool sum_in_place(const PreparedAssign& p, Dict& env) {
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

// Every assignment but a counting step run without a lock. Out of line, so that the counting
// step stays a few instructions.
[[gnu::noinline]] Outcome assign_generally(const PreparedAssign& p, Exec& exec) {
    if (p.rule == PreparedAssign::Rule::sum) {
        auto guard = exec.lock();
        Dict& env = *exec.env;
        if (p.small_sum && count_in_place(p, env)) return Outcome::ok();
        if (sum_in_place(p, env)) return Outcome::ok();
    }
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

[[gnu::noinline]] Outcome assign_first(const Node& node, Exec& exec) {
    return assign_generally(prepared<PreparedAssign>(node, [&] { return prepare(node); }), exec);
}

}  // namespace

Outcome _exec_assign(const Node& node, Exec& exec) {
    const Prepared* ready = node.prepared();
    if (!ready) [[unlikely]]
        return assign_first(node, exec);
    const auto& p = static_cast<const PreparedAssign&>(*ready);
    // A counting step with no lock to take calls nothing: it needs no registers saved. One
    // that cannot count flat is tried again by the full rule, which changes nothing.
    if (exec.unlocked()) [[likely]] {
        using Flat = PreparedAssign::Flat;
        Dict& env = *exec.env;
        if (p.flat == Flat::count_self) {
            if (count_self_flat(p, env)) [[likely]]
                return Outcome::ok();
        } else if (p.flat == Flat::none) {
            // the full rule
        } else if (p.flat == Flat::count_other) {
            if (count_other_flat(p, env)) [[likely]]
                return Outcome::ok();
        } else if (p.flat == Flat::small) {
            if (count_flat(p, env)) return Outcome::ok();
        } else if (p.flat == Flat::fraction && fraction_sum_flat(p, env)) {
            return Outcome::ok();
        }
    }
    return assign_generally(p, exec);
}

}  // namespace vok
