/*
 * Parses the program text and, when that succeeds, walks the statement tree without running it.
 * collect() visits the nested statement lists and passes each BUTTON statement to
 * preliminary_record(), which builds a dictionary from the fields written there, with defaults for
 * the rest. The records gather in one list, which stays empty if parsing fails.
 */
#include "stage/initial_buttons.h"

#include <utility>

#include "vok/node.h"
#include "vok/parser.h"

namespace vok::stage {

namespace {

// A field that is missing and one that holds none both give the fallback.
vok::Value field_or(const vok::Node& node, std::string_view name, vok::Value fallback) {
    const vok::Value* value = node.find(name);
    return value && !value->is_none() ? *value : std::move(fallback);
}

vok::DictPtr preliminary_record(const vok::Node& button) {
    auto record = std::make_shared<vok::Dict>();
    const vok::Value name = field_or(button, "name", vok::Value(""));
    record->set("name", name);
    // A button without a text takes its name, which may itself be the empty default.
    record->set("text", field_or(button, "text", name));
    record->set("x", field_or(button, "x", vok::Value(0)));
    record->set("y", field_or(button, "y", vok::Value(0)));
    record->set("color", field_or(button, "color", vok::Value(32)));
    record->set("hidden", vok::Value(false));
    record->set("clickable", vok::Value(true));
    record->set("body", vok::Value(button.body()));
    record->set("text_kind", field_or(button, "text_kind", vok::Value("literal")));
    record->set("image", field_or(button, "image", vok::Value()));
    return record;
}

// Depth first in statement order, with a stack of its own: a program may nest deeper than the
// interface thread's stack would like.
void collect(const vok::NodeList& top, vok::List& records) {
    // Each entry is a list and the index of its next statement, so a parent list resumes where it
    // stopped once its nested lists are done.
    std::vector<std::pair<const vok::NodeList*, std::size_t>> pending{{&top, 0}};
    while (!pending.empty()) {
        auto& [list, next] = pending.back();
        if (next == list->size()) {
            pending.pop_back();
            continue;
        }
        // `next` must advance before the pushes below: they may reallocate `pending` and leave
        // `list` and `next` dangling. `statement` refers to the node itself and stays valid.
        const vok::Node& statement = *(*list)[next++];
        if (statement.kind() == vok::StmtKind::BUTTON) {
            records.emplace_back(preliminary_record(statement));
        }
        // The else-list comes after the body, so it goes on the stack first.
        const vok::NodeList* body = statement.body().get();
        pending.emplace_back(statement.else_body().get(), 0);
        pending.emplace_back(body, 0);
    }
}

}  // namespace

vok::ListPtr _get_initial_buttons(std::string_view source,
                                  const std::vector<std::filesystem::path>& library_folders) {
    auto records = std::make_shared<vok::List>();
    const vok::ParseResult parsed = vok::parse(source, {library_folders});
    if (parsed.ok() && parsed.statements) collect(*parsed.statements, *records);
    return records;
}

}  // namespace vok::stage
