// Statements as the line forms make them.
//
// A parse makes a statement for nearly every line, so making one is kept to its allocations:
// each field goes into place once, under a name whose hash was worked out once for the
// process, and its value moves in instead of being copied out of a list of fields. The fields
// keep the order they are given in, which is the order JSON dumps and libraries show.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "parser/text_store.h"
#include "vok/node.h"

namespace vok {

// A field name and the hash the statement's fields look it up by.
struct FieldName {
    explicit FieldName(std::string_view text) : text(text), hash(Dict::hash_of(text)) {}
    std::string_view text;
    std::size_t hash;
};

struct FieldValue {
    const FieldName& name;
    Value value;
};

// A statement of `kind` on `line` with these fields, in this order; their values move in.
NodePtr make_statement(StmtKind kind, int line, std::span<FieldValue> fields);

inline NodePtr make_statement(StmtKind kind, int line, FieldValue a) {
    FieldValue fields[] = {std::move(a)};
    return make_statement(kind, line, fields);
}
inline NodePtr make_statement(StmtKind kind, int line, FieldValue a, FieldValue b) {
    FieldValue fields[] = {std::move(a), std::move(b)};
    return make_statement(kind, line, fields);
}
inline NodePtr make_statement(StmtKind kind, int line, FieldValue a, FieldValue b, FieldValue c) {
    FieldValue fields[] = {std::move(a), std::move(b), std::move(c)};
    return make_statement(kind, line, fields);
}

// The field names the line forms write most.
namespace field {
inline const FieldName ARGS{"args"};
inline const FieldName COLOR{"color"};
inline const FieldName CONCAT{"concat"};
inline const FieldName CONDITION{"condition"};
inline const FieldName COUNT{"count"};
inline const FieldName COUNT_REF{"count_ref"};
inline const FieldName INDEX{"index"};
inline const FieldName ITEM{"item"};
inline const FieldName LIST_INDEX{"list_index"};
inline const FieldName NAME{"name"};
inline const FieldName PARAMS{"params"};
inline const FieldName REF{"ref"};
inline const FieldName STR_MODE{"str_mode"};
inline const FieldName SUB{"sub"};
inline const FieldName TARGET{"target"};
inline const FieldName TEXT{"text"};
inline const FieldName VALUE{"value"};
}  // namespace field

}  // namespace vok
