#include "interpreter/string_commands.h"

#include <array>

#include "interpreter/exec_rules.h"
#include "model/list_cycles.h"
#include "model/memory_meter.h"
#include "model/messages.h"
#include "model/number.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/forms_string.h"
#include "vok/printing.h"

namespace vok {

namespace {

EvalResult fail(std::string message) {
    return {Value(), std::move(message)};
}

// A read of `name`; its hash and hint start from the name.
StrRead read_named(StrRead::Kind kind, std::string name, Value index = {}, std::string sub = {}) {
    StrRead read;
    read.kind = kind;
    read.name = std::move(name);
    read.index = std::move(index);
    read.sub = std::move(sub);
    read.hash = Dict::hash_of(read.name);
    return read;
}

// An `/and/` or `/take/` item, read from its text once: a quoted text or a number stands for
// itself; any other text for the variable of that name when there is one, else for the text.
class PreparedItem {
  public:
    explicit PreparedItem(std::string_view written) {
        const std::string_view s = text::strip(written);
        if (auto inner = quoted_inner(s)) {
            fixed_ = Value(*inner);
        } else if (auto number = read_number(s)) {
            fixed_ = std::move(*number);
        } else {
            name_ = s;
            hash_ = Dict::hash_of(name_);
            is_name_ = true;
            fixed_ = Value(s);
        }
    }
    Value value(const Dict& env) const { return in_place(env); }
    // The value where it stands: the variable's entry, or the item's own literal.
    const Value& in_place(const Dict& env) const {
        if (is_name_)
            if (const Value* v = env.find(name_, hash_, hint_)) return *v;
        return fixed_;
    }

  private:
    Value fixed_;  // the literal, or the text itself for a name without a variable
    std::string name_;
    std::size_t hash_ = 0;
    Dict::Hint hint_;
    bool is_name_ = false;
};

// The reading statement's fields as a read.
StrRead read_of(const Node& node) {
    const std::string name = node.get("ref").is_text() ? node.get("ref").text() : std::string();
    switch (node.kind()) {
        case StmtKind::STR_LEN:
            return read_named(StrRead::Kind::len, name);
        case StmtKind::STR_CHAR:
            return read_named(StrRead::Kind::character, name, node.get("index"));
        default: {
            const Value sub = node.get("sub");
            return read_named(StrRead::Kind::about, name, {},
                              sub.is_text() ? sub.text() : std::string());
        }
    }
}

// The text of each ASCII character, made once and shared, as texts may be.
const TextPtr& ascii_character(unsigned char c) {
    static const auto* const texts = [] {
        auto* made = new std::array<TextPtr, 128>;
        for (std::size_t n = 0; n < made->size(); ++n)
            (*made)[n] = std::make_shared<const std::string>(1, static_cast<char>(n));
        return made;
    }();
    return (*texts)[c];
}

// The character at a code-point index, or nothing when the index is out of range. An ASCII
// character is a shared text: reading a text character by character then makes none.
std::optional<Value> character_at(const Value& value, const Value& index) {
    if (!index.is_small() || index.as_small() < 0) return std::nullopt;
    const std::string_view s = value.text();
    const std::size_t start = value.character_offset(static_cast<std::size_t>(index.as_small()));
    if (start == std::string_view::npos) return std::nullopt;
    const auto first = static_cast<unsigned char>(s[start]);
    if (first < 0x80) return Value(ascii_character(first));
    std::size_t end = start;
    text::next_code_point(s, end);
    return Value(s.substr(start, end - start));
}

// A changing command's fields, read once: the variable it changes and, for `/and/` and
// `/take/`, the item and the place.
struct PreparedChange : Prepared {
    // `hash` is computed from `name`, so `name` must stay declared before it: members are
    // initialised in order of declaration.
    explicit PreparedChange(const Node& node)
        : name(text_or_empty(node.get("ref"))),
          hash(Dict::hash_of(name)),
          item(text_or_empty(node.get("item"))),
          index(node.get("index")) {}
    std::string name;
    std::size_t hash;
    Dict::Hint hint;
    PreparedItem item;
    Value index;
};

// Replaces the variable's value through the reference. A value that is not text is left alone and
// reported under the command's own message.
std::optional<std::string> change_case(const Node& node, const std::string& name, Value& v) {
    const bool upper = node.kind() == StmtKind::STR_UPPER;
    if (!v.is_text()) return upper ? msg::not_text_for_upper(name) : msg::not_text_for_lower(name);
    v = Value(text::change_case(v.text(), upper));
    return std::nullopt;
}

std::optional<std::string> append(const PreparedChange& p, Value& v, const Dict& env) {
    if (!v.is_list()) return msg::not_list_for_append(p.name);
    // Taken before the list changes, since the item may name the very list being appended to.
    Value item = p.item.value(env);
    List& items = v.list();
    // Charged when the next push must reallocate, for about twice the present room: a full list of
    // capacity 4 is charged for 9 Values, an empty one without room for 1. Charging comes before
    // the push, so the list is still unchanged if the charge stops the run.
    if (items.size() == items.capacity())
        charge_memory((2 * items.capacity() + 1) * sizeof(Value), Growth::list);
    // A list stored inside another can end up containing itself, so the outer list is noted for
    // the cycle handling before the item goes in.
    if (item.is_list()) note_list_in_list(v.list_ptr());
    items.push_back(std::move(item));
    return std::nullopt;
}

std::optional<std::string> replace(const PreparedChange& p, Value& v, const Dict& env) {
    if (!v.is_list()) return msg::not_list_for_replace(p.name);
    List& items = v.list();
    const long long last = static_cast<long long>(items.size()) - 1;
    if (!p.index.is_small() || p.index.as_small() < 0 || p.index.as_small() > last)
        return msg::list_position_out_of_range(p.name, printed_form(p.index), last);
    const Value& item = p.item.in_place(env);
    if (item.is_list()) note_list_in_list(v.list_ptr());
    items[static_cast<std::size_t>(p.index.as_small())] = item;
    return std::nullopt;
}

std::optional<std::string> change(const Node& node, const PreparedChange& p, Value* v, Dict& env) {
    if (!v) return msg::undefined_variable(p.name);
    switch (node.kind()) {
        case StmtKind::STR_UPPER:
        case StmtKind::STR_LOWER:
            return change_case(node, p.name, *v);
        case StmtKind::STR_APPEND:
            return append(p, *v, env);
        default:
            return replace(p, *v, env);
    }
}

}  // namespace

std::optional<StrRead> _match_str_read_val(std::string_view s) {
    if (!s.starts_with("/str/") && !s.starts_with("/len/")) return std::nullopt;
    Match m;
    if (LEN_RE().match(s, m)) return read_named(StrRead::Kind::len, std::string(m[1]));
    if (STR_CHAR_RE().match(s, m))
        return read_named(StrRead::Kind::character, std::string(m[1]), *read_number(m[2]));
    if (STR_ABOUT_RE().match(s, m))
        return read_named(StrRead::Kind::about, std::string(m[1]), {}, std::string(m[2]));
    return std::nullopt;
}

EvalResult _eval_str_read(const StrRead& read, const Dict& env) {
    const Value* v = env.find(read.name, read.hash, read.hint);
    if (!v) return fail(msg::undefined_variable(read.name));
    switch (read.kind) {
        case StrRead::Kind::len:
            if (v->is_text()) return {Value(static_cast<std::int64_t>(v->characters())), {}};
            if (v->is_list()) return {Value(static_cast<std::int64_t>(v->list().size())), {}};
            return fail(msg::no_length(read.name));
        case StrRead::Kind::character: {
            // The index's printed form is only needed by the messages.
            if (!v->is_text())
                return fail(msg::not_text_for_character(read.name, printed_form(read.index)));
            if (auto c = character_at(*v, read.index)) return {std::move(*c), {}};
            const auto last = static_cast<long long>(v->characters()) - 1;
            return fail(msg::character_out_of_range(read.name, printed_form(read.index), last));
        }
        case StrRead::Kind::about:
            if (!v->is_text()) return fail(msg::not_text_for_about(read.name));
            return {Value(v->text().find(read.sub) != std::string::npos), {}};
    }
    return fail(msg::undefined_variable(read.name));
}

// Prepares the item afresh on each call, for callers with no node to keep the prepared form on.
Value _str_item_value(std::string_view item, const Dict& env) {
    return PreparedItem(item).value(env);
}

// A reading statement's read, taken from its fields once.
struct PreparedRead : Prepared {
    explicit PreparedRead(StrRead r) : read(std::move(r)) {}
    StrRead read;
};

Outcome exec_string_read(const Node& node, Exec& exec) {
    // The lambda builds the prepared read from the node's fields when there is none yet.
    const auto& p =
        prepared<PreparedRead>(node, [&] { return std::make_unique<PreparedRead>(read_of(node)); });
    EvalResult r;
    {
        // The result is held in `r`, outside the locked block, so output is emitted without
        // holding the environment's lock.
        auto guard = exec.lock();
        r = _eval_str_read(p.read, *exec.env);
    }
    if (!r.ok()) return Outcome::error(std::move(*r.error));
    _emit_output(printed_form(r.value), std::nullopt, exec);
    return Outcome::ok();
}

Outcome _exec_str_mutate(const Node& node, Exec& exec) {
    const auto& p =
        prepared<PreparedChange>(node, [&] { return std::make_unique<PreparedChange>(node); });
    auto guard = exec.lock();
    Dict& env = *exec.env;
    Value* v = env.find(p.name, p.hash, p.hint);
    // Replacing an item in place, the common change, without the general rule's checks.
    if (node.kind() == StmtKind::STR_SETAT && v && v->is_list() && p.index.is_small()) {
        List& items = v->list();
        const std::int64_t at = p.index.as_small();
        if (at >= 0 && static_cast<std::size_t>(at) < items.size()) {
            const Value& item = p.item.in_place(env);
            if (item.is_list()) note_list_in_list(v->list_ptr());
            items[static_cast<std::size_t>(at)] = item;
            return Outcome::ok();
        }
    }
    if (auto error = change(node, p, v, env)) return Outcome::error(std::move(*error));
    return Outcome::ok();
}

}  // namespace vok
