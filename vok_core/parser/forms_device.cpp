/*
 * Recognises four statement forms by exact comparison or by a pattern over the full text, and
 * gives null for anything else. The two row functions turn null into a pass and a node into the
 * row's result. The key row looks at the import flag after a reader has matched, so an unrelated
 * line passes instead of drawing a fault.
 */
#include "parser/forms_device.h"

#include "model/messages.h"
#include "model/pattern.h"
#include "vok/model.h"

namespace vok {

NodePtr parse_input(std::string_view text, int line) {
    // The prompt may be empty, but it cannot contain a double quote: there is no escape form.
    static const Regex re("^(" VOK_NAME_PATTERN
                          ")\\s*=\\s*input\\s*\\(\\s*\"([^\"]*)\"\\s*\\)\\s*$");
    Match m;
    if (text.find("input") == std::string_view::npos || !re.match(text, m)) return nullptr;
    return Node::make(StmtKind::INPUT, line, {{"name", Value(m[1])}, {"prompt", Value(m[2])}});
}

NodePtr parse_open_key(std::string_view text, int line) {
    return text == "open key" ? Node::make(StmtKind::OPEN_KEY, line) : nullptr;
}

NodePtr parse_die_key(std::string_view text, int line) {
    return text == "die key" ? Node::make(StmtKind::DIE_KEY, line) : nullptr;
}

NodePtr parse_key_read(std::string_view text, int line) {
    static const Regex re("^(" VOK_NAME_PATTERN ")\\s*=\\s*<key>\\s*$");
    Match m;
    if (text.find("<key>") == std::string_view::npos || !re.match(text, m)) return nullptr;
    return Node::make(StmtKind::KEY_READ, line, {{"name", Value(m[1])}});
}

RowResult parse_input_line(const LineInput& in, ParseState&) {
    NodePtr node = parse_input(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult parse_key_line(const LineInput& in, ParseState& state) {
    NodePtr node = parse_open_key(in.text, in.number);
    if (!node) node = parse_die_key(in.text, in.number);
    // Must be taken before the `<key>` reader can fill `node`, or `name = <key>` would count as
    // exact too and leave no entry.
    const bool exact_line = node != nullptr;
    if (!node) node = parse_key_read(in.text, in.number);
    if (!node) return RowResult::pass();
    if (!state.flags.vokkey)
        return RowResult::fault(msg::keys_need_import(), /*entry=*/!exact_line);
    return RowResult::ok(std::move(node));
}

}  // namespace vok
