// Print and coloured print.
#include "exec_rules.h"
#include "messages.h"
#include "number.h"
#include "vok/model.h"
#include "vok/printing.h"

namespace vok {

namespace {

// A set error means text is not to be shown.
struct Printed {
    std::string text;
    std::optional<std::string> error;
};
Printed fail(std::string message) {
    return {{}, std::move(message)};
}

// Separators go between items only: three items get two, and an empty list gives an empty text.
std::string joined_items(const List& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += printed_form(items[i]);
    }
    return out;
}

Printed joined_parts(const List& parts, const Dict& env) {
    std::string out;
    for (const Value& part : parts) {
        const Dict& p = part.dict();
        if (const Value* lit = p.find("lit")) {
            out += lit->text();
            continue;
        }
        const std::string& name = p.get("ref").text();
        const Value* v = env.find(name);
        if (!v) return fail(msg::print_undefined(name));
        // A list inside a joined print runs its items together without a separator, whereas the
        // joined text of an assignment uses the list's printed form.
        out += v->is_list() ? joined_items(v->list(), "") : printed_form(*v);
    }
    return {std::move(out), std::nullopt};
}

Printed list_element(const Value& v, std::string_view name, const Value& index) {
    const std::string shown = printed_form(index);
    if (!v.is_list()) return fail(msg::print_element_of_non_list(name, shown));
    const List& items = v.list();
    // Signed on purpose of the range test: an empty list gives -1, so even index 0 is out of range
    // instead of being checked against a wrapped huge number. With three items last is 2, so 0 to
    // 2 pass while -1 and 3 fail.
    const long long last = static_cast<long long>(items.size()) - 1;
    if (!index.is_small() || index.as_small() < 0 || index.as_small() > last)
        return fail(msg::print_element_out_of_range(name, shown, last));
    return {printed_form(items[static_cast<std::size_t>(index.as_small())]), std::nullopt};
}

// The text a print statement shows, or its error.
Printed printed_text(const Node& node, const Dict& env) {
    if (const Value* concat = node.find("concat"); concat && concat->is_list())
        return joined_parts(concat->list(), env);
    if (const Value* text = node.find("text"); text && text->is_text())
        return {text->text(), std::nullopt};
    const std::string name = node.get("ref").is_text() ? node.get("ref").text() : std::string();
    const Value* v = env.find(name);
    // A variable that holds none is reported just like one that does not exist.
    if (!v || v->is_none()) return fail(msg::print_undefined(name));
    // Checked before the plain forms below, so indexing a non-list gives an error rather than
    // printing the whole value.
    if (const Value* index = node.find("list_index"); index && !index->is_none())
        return list_element(*v, name, *index);
    if (!v->is_list()) return {printed_form(*v), std::nullopt};
    // Only a whole list printed by name looks at str_mode: it puts commas between the items, which
    // otherwise run together.
    const bool str_mode = truth(node.get("str_mode", Value(false)));
    return {joined_items(v->list(), str_mode ? "," : ""), std::nullopt};
}

}  // namespace

// The colour is checked before the text is worked out, so a bad colour is the fault reported even
// when the name is undefined too.
Outcome _exec_print(const Node& node, Exec& exec) {
    std::optional<int> color;
    if (node.kind() == StmtKind::PRINT_C) {
        const Value c = node.get("color");
        if (!c.is_small() || !Color::valid(static_cast<int>(c.as_small())))
            return Outcome::error(msg::colour_out_of_range(printed_form(c)));
        color = static_cast<int>(c.as_small());
    }
    Printed p;
    {
        // The lock covers only the reading of the environment. It must be released before
        // _emit_output, because the host's print callback is to run without the run's lock; p is
        // therefore declared outside the block.
        auto guard = exec.lock();
        p = printed_text(node, *exec.env);
    }
    if (p.error) return Outcome::error(std::move(*p.error));
    _emit_output(std::move(p.text), color, exec);
    return Outcome::ok();
}

}  // namespace vok
