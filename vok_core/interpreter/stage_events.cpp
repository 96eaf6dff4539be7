#include "interpreter/stage_events.h"

#include <mutex>

#include "vok/events.h"

namespace vok {

namespace {

struct Table {
    std::mutex mutex;
    HandlerTable handlers;  // guarded by mutex
};
Table& table() {
    static Table* const t = new Table;  // used by run threads until the process ends
    return *t;
}

// A missing or mistyped field gives an empty list rather than null, so a named button has an entry
// for both events.
NodeListPtr list_field(const Dict& record, std::string_view key) {
    const Value* v = record.find(key);
    return v && v->is_node_list() ? v->node_list() : new_node_list();
}

// Empty text means the record has no usable name; callers skip such records.
std::string name_of(const Value& record) {
    if (!record.is_dict()) return {};
    const Value* name = record.dict().find("name");
    return name && name->is_text() ? name->text() : std::string();
}

}  // namespace

std::string_view event_kind_name(EventKind kind) {
    return kind == EventKind::click ? "click" : "touch";
}

std::optional<EventKind> event_kind_from_name(std::string_view name) {
    if (name == "click") return EventKind::click;
    if (name == "touch") return EventKind::touch;
    return std::nullopt;
}

HandlerTable collect_handlers(const List& buttons) {
    HandlerTable handlers;
    for (const Value& record : buttons) {
        const std::string name = name_of(record);
        if (name.empty()) continue;
        handlers[{name, EventKind::click}] = list_field(record.dict(), "body");
        handlers[{name, EventKind::touch}] = list_field(record.dict(), "touch");
    }
    return handlers;
}

NodeListPtr find_handler(const HandlerTable& table, std::string_view name, EventKind event) {
    auto it = table.find(std::pair<std::string, EventKind>(name, event));
    return it == table.end() ? nullptr : it->second;
}

void clear_stage_events() {
    std::lock_guard lock(table().mutex);
    table().handlers.clear();
}

void _collect_stage_events(const List& buttons) {
    // The table is built before locking and swapped in, which keeps the locked part short. The old
    // handlers are destroyed after the unlock, because `handlers` was declared before `lock`.
    HandlerTable handlers = collect_handlers(buttons);
    std::lock_guard lock(table().mutex);
    table().handlers.swap(handlers);
}

EventResults run_found_handler(const NodeListPtr& handler, const ListPtr& buttons,
                               const DictPtr& env, const RunControl& control) {
    EventResults results{{}, {}, std::make_shared<List>(), std::make_shared<List>()};
    if (!handler || handler->empty()) return results;
    HandlerLists lists{&results.output, buttons, buttons, results.moves, results.popups};
    results.result = run_handler(*handler, env, lists, control);
    return results;
}

EventResults run_button_event(std::string_view name, EventKind kind, const ListPtr& buttons,
                              const DictPtr& env, const RunControl& control) {
    NodeListPtr handler;
    {
        std::lock_guard lock(table().mutex);
        handler = find_handler(table().handlers, name, kind);
    }
    return run_found_handler(handler, buttons, env, control);
}

std::vector<std::string> get_touch_names(const List& buttons) {
    std::vector<std::string> names;
    for (const Value& record : buttons) {
        const std::string name = name_of(record);
        if (name.empty()) continue;
        const Value* touch = record.dict().find("touch");
        if (touch && touch->is_node_list() && !touch->node_list()->empty()) names.push_back(name);
    }
    return names;
}

}  // namespace vok
