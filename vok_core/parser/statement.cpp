#include "parser/statement.h"

namespace vok {

NodePtr make_statement(StmtKind kind, int line, std::span<FieldValue> fields) {
    NodePtr node = Node::make(kind, line);
    Dict& into = node->fields();
    into.reserve(fields.size());
    for (FieldValue& field : fields)
        into.set(field.name.text, field.name.hash, kept_in_store(std::move(field.value)));
    return node;
}

}  // namespace vok
