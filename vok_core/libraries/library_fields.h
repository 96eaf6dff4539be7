// The fields a built-in rule needs, checked on statements that a library made.
//
// A library's `parse_line` may return a statement of a built-in kind (a `PRINT`, a `BUTTON`);
// the built-in rule then runs it and reads its fields as the parser would have written them.
// The parser's statements always fit; a library's may lack a field or hold a list where a text
// belongs. Such a statement is checked once, when the library makes it, against one table of
// what each kind needs; a statement that does not fit runs as the library's own and ends the
// run at its line with a message naming the library and the field. Checking when the statement
// is made, not when it runs, keeps the built-in rules free of any test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vok/node.h"

namespace vok {

// What is wrong with the fields of a statement of built-in kind `kind` that library `lib` made,
// as the message for the user; nothing when the built-in rule can read them. `type` is the
// kind as the library wrote it.
std::optional<std::string> library_fields_fault(StmtKind kind, const Dict& fields,
                                                std::string_view type, std::string_view lib);

}  // namespace vok
