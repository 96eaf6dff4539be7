// Print and coloured print.
#include "interpreter/exec_rules.h"
#include "model/messages.h"
#include "model/number.h"
#include "vok/model.h"
#include "vok/printing.h"

namespace vok {

namespace {

// What a print statement shows, sorted out from its fields once.
struct PreparedPrint : Prepared {
    // Empty for a plain print and also for a rejected colour; `colour_error` tells the two apart.
    std::optional<int> color;
    std::optional<std::string> colour_error;  // a colour outside 30..37
    enum class Form { joined, text, variable } form = Form::variable;
    struct Part {
        bool literal;
        std::string text;  // the literal, or the variable's name
        // Worked out once here so that a run can look the variable up without hashing its name
        // again.
        std::size_t hash;
    };
    std::vector<Part> parts;  // joined
    Value text;               // text
    std::string name;         // variable
    std::size_t hash = 0;
    Value index;  // variable: `print(int N name)`, or none
    bool str_mode = false;
};

// Reads only the node's own fields and never the variables, so the result does not depend on the
// state of the run. A bad colour is kept as a message for `_exec_print` to return.
std::unique_ptr<const Prepared> prepare(const Node& node) {
    auto p = std::make_unique<PreparedPrint>();
    if (node.kind() == StmtKind::PRINT_C) {
        const Value c = node.get("color");
        // The size test has to come first, as `as_small` is read only for a small whole number;
        // any other value takes the error path.
        if (c.is_small() && Color::valid(static_cast<int>(c.as_small())))
            p->color = static_cast<int>(c.as_small());
        else
            p->colour_error = msg::colour_out_of_range(printed_form(c));
    }
    // A `concat` list wins over `text`, and `text` over `ref`, when a node carries more than one
    // of them.
    if (const Value* concat = node.find("concat"); concat && concat->is_list()) {
        p->form = PreparedPrint::Form::joined;
        for (const Value& part : concat->list()) {
            const Dict& d = part.dict();
            // The presence of `lit` decides, not its content, so an empty literal stays a literal
            // and is not looked up as a variable.
            const Value* lit = d.find("lit");
            const std::string text = lit ? lit->text() : d.get("ref").text();
            p->parts.push_back({lit != nullptr, text, Dict::hash_of(text)});
        }
    } else if (const Value* text = node.find("text"); text && text->is_text()) {
        p->form = PreparedPrint::Form::text;
        p->text = *text;
    } else {
        p->name = node.get("ref").is_text() ? node.get("ref").text() : std::string();
        p->hash = Dict::hash_of(p->name);
        p->index = node.get("list_index");
        p->str_mode = truth(node.get("str_mode", Value(false)));
    }
    return p;
}

// When `error` is set, `text` is empty and must not be shown.
struct Printed {
    std::string text;
    std::optional<std::string> error;
};
Printed fail(std::string message) {
    return {{}, std::move(message)};
}

// The separator goes only between items: 1, 2, 3 with "," gives `1,2,3`, and an empty list gives
// an empty text.
std::string joined_items(const List& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += printed_form(items[i]);
    }
    return out;
}

Printed joined_parts(const PreparedPrint& p, const Dict& env) {
    std::string out;
    for (const auto& part : p.parts) {
        if (part.literal) {
            out += part.text;
            continue;
        }
        const Value* v = env.find(part.text, part.hash);
        // One missing variable drops everything joined so far, so no half-built line is printed.
        if (!v) return fail(msg::print_undefined(part.text));
        out += v->is_list() ? joined_items(v->list(), "") : printed_form(*v);
    }
    return {std::move(out), std::nullopt};
}

Printed list_element(const Value& v, std::string_view name, const Value& index) {
    if (!v.is_list()) return fail(msg::print_element_of_non_list(name, printed_form(index)));
    const List& items = v.list();
    // Signed on purpose: an empty list gives -1, so even index 0 is refused. With three items
    // `last` is 2, and 0 to 2 are accepted; a negative index does not count from the end.
    const long long last = static_cast<long long>(items.size()) - 1;
    if (!index.is_small() || index.as_small() < 0 || index.as_small() > last)
        return fail(msg::print_element_out_of_range(name, printed_form(index), last));
    return {printed_form(items[static_cast<std::size_t>(index.as_small())]), std::nullopt};
}

Printed printed_text(const PreparedPrint& p, const Dict& env) {
    switch (p.form) {
        case PreparedPrint::Form::joined:
            return joined_parts(p, env);
        case PreparedPrint::Form::text:
            return {p.text.text(), std::nullopt};
        case PreparedPrint::Form::variable:
            break;
    }
    const Value* v = env.find(p.name, p.hash);
    // A variable that holds none is reported just like one that does not exist.
    if (!v || v->is_none()) return fail(msg::print_undefined(p.name));
    // Tested before the whole-list case, so an index picks one element and `str_mode` then plays
    // no part.
    if (!p.index.is_none()) return list_element(*v, p.name, p.index);
    if (!v->is_list()) return {printed_form(*v), std::nullopt};
    return {joined_items(v->list(), p.str_mode ? "," : ""), std::nullopt};
}

}  // namespace

Outcome _exec_print(const Node& node, Exec& exec) {
    const auto& p = prepared<PreparedPrint>(node, [&] { return prepare(node); });
    if (p.colour_error) return Outcome::error(*p.colour_error);  // the colour is checked first
    Printed printed;
    {
        // Held only while variables are read. The result is a text of its own, and `_emit_output`
        // takes the lock itself and calls the host's print, so this guard must end first.
        auto guard = exec.lock();
        printed = printed_text(p, *exec.env);
    }
    if (printed.error) return Outcome::error(std::move(*printed.error));
    _emit_output(std::move(printed.text), p.color, exec);
    return Outcome::ok();
}

}  // namespace vok
