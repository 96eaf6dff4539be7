#include "interpreter/declared_buttons.h"

#include <cstddef>
#include <utility>

#include "interpreter/stage_records.h"
#include "vok/model.h"

namespace vok {

namespace {

StageObject preliminary_object(const Node& button) {
    static const Dict no_variables;
    StageObject object = stage_object(*declared_record(button), no_variables);
    if (!Color::valid(object.color)) object.color = 32;
    object.hidden = false;
    object.clickable = true;
    object.touch_statements = 0;  // the run binds touches to the records it makes
    // A statement without a text (a library's) is shown by its name until the run says more.
    const Value* text = button.find("text");
    if (!text || text->is_none()) object.text = object.caption = object.name;
    return object;
}

}  // namespace

std::vector<StageObject> declared_buttons(const NodeList& program) {
    std::vector<StageObject> buttons;
    // A stack of our own: programs may nest deeper than the run's thread has stack for.
    std::vector<std::pair<const NodeList*, std::size_t>> pending{{&program, 0}};
    while (!pending.empty()) {
        auto& [list, next] = pending.back();
        if (next == list->size()) {
            pending.pop_back();
            continue;
        }
        const Node& statement = *(*list)[next++];
        if (statement.kind() == StmtKind::BUTTON) buttons.push_back(preliminary_object(statement));
        // The else-list comes after the body, so it goes on the stack first.
        const NodeList* body = statement.body().get();
        pending.emplace_back(statement.else_body().get(), 0);
        pending.emplace_back(body, 0);
    }
    return buttons;
}

}  // namespace vok
