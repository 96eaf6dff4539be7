#include "parser/statement.h"

#include <cassert>

namespace vok {

NodePtr make_statement(StmtKind kind, int line, std::span<FieldValue> fields) {
    NodePtr node = Node::make(kind, line, std::initializer_list<FieldInit>{});
    Dict& into = node->fields();
    into.reserve(fields.size());
    for (FieldValue& field : fields) {
        assert(!into.find(field.name.text, field.name.hash) && "a field named twice");
        keep_in_store(field.value);
        into.add_absent(field.name.text, field.name.hash, std::move(field.value));
    }
    return node;
}

}  // namespace vok
