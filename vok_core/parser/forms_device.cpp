// Asking for input and reading the keyboard. These recognise the statements only: whether a
// line needs `import vok-key` is decided where the line stands (top level or inline).
#include "model/pattern.h"
#include "parser/line_forms.h"

namespace vok {

NodePtr parse_input(std::string_view text, int line) {
    static const Regex re(
        "^([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*input\\s*\\(\\s*\"([^\"]*)\"\\s*\\)\\s*$");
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
    static const Regex re("^([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*<key>\\s*$");
    Match m;
    if (text.find("<key>") == std::string_view::npos || !re.match(text, m)) return nullptr;
    return Node::make(StmtKind::KEY_READ, line, {{"name", Value(m[1])}});
}

}  // namespace vok
