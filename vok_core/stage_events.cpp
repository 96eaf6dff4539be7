/*
 * Keeps one table for the whole process, from a name and event pair to the statements that handle
 * it. Collecting refills it from the button records, lookups read it, and one mutex guards both.
 */
#include "stage_events.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace vok {

namespace {
struct Table {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, NodeListPtr, std::less<>>
        handlers;  // guarded by mutex
};
Table& table() {
    static Table t;
    return t;
}

// Null when the key is missing or holds another kind, so the caller stores no entry.
NodeListPtr list_field(const Dict& record, std::string_view key) {
    const Value* v = record.find(key);
    return v && v->is_node_list() ? v->node_list() : nullptr;
}
}  // namespace

void clear_stage_events() {
    std::lock_guard lock(table().mutex);
    table().handlers.clear();
}

void _collect_stage_events(const List& buttons) {
    std::lock_guard lock(table().mutex);
    auto& handlers = table().handlers;
    // Emptied first, so buttons absent from the new list leave no handlers behind.
    handlers.clear();
    for (const Value& record : buttons) {
        if (!record.is_dict()) continue;
        const Value name = record.dict().get("name");
        if (!name.is_text()) continue;
        // A later record of the same name replaces an earlier one's handlers.
        if (auto click = list_field(record.dict(), "body"))
            handlers[{name.text(), "click"}] = click;
        if (auto touch = list_field(record.dict(), "touch"))
            handlers[{name.text(), "touch"}] = touch;
    }
}

// The returned shared pointer keeps the statements alive after the lock is released, even if the
// table is cleared meanwhile.
NodeListPtr stage_event(std::string_view name, std::string_view event) {
    std::lock_guard lock(table().mutex);
    auto& handlers = table().handlers;
    auto it = handlers.find(std::pair<std::string, std::string>(name, event));
    return it == handlers.end() ? nullptr : it->second;
}

}  // namespace vok
