#include "vok/variables.h"

#include <optional>

#include "vok/printing.h"

namespace vok {

namespace {

std::optional<VariableKind> variable_kind(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::whole:
        case Value::Kind::big:
            return VariableKind::whole;
        case Value::Kind::fraction:
            return VariableKind::fraction;
        case Value::Kind::text:
            return VariableKind::text;
        case Value::Kind::list:
            return VariableKind::list;
        case Value::Kind::boolean:
            return VariableKind::boolean;
        case Value::Kind::none:
            return VariableKind::none;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::vector<Variable> read_variables(const Dict& env, const List* buttons) {
    std::vector<Variable> out;
    env.for_each([&](const std::string& name, const Value& v) {
        if (v.is_list() && v.list_ptr().get() == buttons) return;
        if (const auto kind = variable_kind(v)) out.push_back({name, *kind, printed_form(v)});
    });
    return out;
}

}  // namespace vok
