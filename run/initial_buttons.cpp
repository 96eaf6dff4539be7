#include "run/initial_buttons.h"

#include <utility>

namespace vok::run {

namespace {

// The record a button statement makes when it runs, as far as it is known before the run; the
// stage reads it by the same rules as every record.
vok::DictPtr preliminary_record(const vok::Node& button) {
    auto record = std::make_shared<vok::Dict>();
    for (const char* field : {"name", "text", "text_kind", "x", "y", "color", "image"}) {
        const vok::Value* value = button.find(field);
        if (value && !value->is_none()) record->set(field, *value);
    }
    if (!record->find("text")) record->set("text", button.get("name", vok::Value("")));
    record->set("body", vok::Value(button.body()));
    return record;
}

}  // namespace

// Depth first in statement order, with a stack of its own: a program may nest deeper than a
// thread's stack would like.
std::vector<vok::StageObject> _get_initial_buttons(const vok::NodeList& statements) {
    vok::List records;
    std::vector<std::pair<const vok::NodeList*, std::size_t>> pending{{&statements, 0}};
    while (!pending.empty()) {
        auto& [list, next] = pending.back();
        if (!list || next == list->size()) {
            pending.pop_back();
            continue;
        }
        const vok::Node& statement = *(*list)[next++];
        if (statement.kind() == vok::StmtKind::BUTTON)
            records.emplace_back(preliminary_record(statement));
        // The else-list comes after the body, so it goes on the stack first.
        const vok::NodeList* body = statement.body().get();
        pending.emplace_back(statement.else_body().get(), 0);
        pending.emplace_back(body, 0);
    }
    // Nothing has run: a caption naming a variable shows the name.
    return vok::read_stage(records, vok::Dict()).objects;
}

}  // namespace vok::run
