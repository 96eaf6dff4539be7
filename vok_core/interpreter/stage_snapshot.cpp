// Reading the stage's records into the typed snapshot hosts draw from.
#include "interpreter/stage_records.h"

#include "vok/printing.h"
#include "vok/stage.h"

namespace vok {

namespace {

// A missing or none value, or one of another type such as text, gives `absent`; a small integer is
// true unless it is 0.
bool flag(const Dict& record, std::string_view key, bool absent) {
    const Value* v = record.find(key);
    if (!v || v->is_none()) return absent;
    if (v->is_bool()) return v->as_bool();
    if (v->is_small()) return v->as_small() != 0;
    return absent;
}

// Empty means not a number, which lets callers tell that apart from 0. An integer too large for
// the small form is converted through its printed digits.
std::optional<double> number(const Value* v) {
    if (!v) return std::nullopt;
    if (v->is_small()) return static_cast<double>(v->as_small());
    if (v->is_fraction()) return v->as_fraction();
    if (v->is_big()) return std::stod(printed_form(*v));
    return std::nullopt;
}

double number_or(const Dict& record, std::string_view key, double absent) {
    return number(record.find(key)).value_or(absent);
}

// Accepts small integers alone: a fraction such as 2.5 gives nothing instead of being cut to 2.
std::optional<long long> whole(const Dict& record, std::string_view key) {
    const Value* v = record.find(key);
    if (v && v->is_small()) return v->as_small();
    return std::nullopt;
}

std::optional<std::string> text(const Dict& record, std::string_view key) {
    const Value* v = record.find(key);
    if (v && v->is_text()) return v->text();
    return std::nullopt;
}

// A missing field, one of another type and a null list all count as 0 statements.
std::size_t statement_count(const Dict& record, std::string_view key) {
    const Value* v = record.find(key);
    return v && v->is_node_list() && v->node_list() ? v->node_list()->size() : 0;
}

StageMove move_of(const Dict& record) {
    StageMove move;
    move.name = text(record, "name").value_or("");
    move.x = number_or(record, "x", 0);
    move.y = number_or(record, "y", 0);
    move.smooth = flag(record, "smooth", false);
    // Presence and value are kept apart: a `duration` that is not a number gives a timed move with
    // an empty duration.
    move.timed = record.contains("duration");
    move.duration = number(record.find("duration"));
    return move;
}

// Reads the mappings of a list in order and skips other entries; a value that is not a list gives
// no items.
template <class Item, class Read>
std::vector<Item> read_each(const Value& list, Read read) {
    std::vector<Item> items;
    if (!list.is_list()) return items;
    for (const Value& entry : list.list())
        if (entry.is_dict()) items.push_back(read(entry.dict()));
    return items;
}

StagePopup popup_of(const Dict& entry) {
    StagePopup popup;
    popup.open = text(entry, "action") == "open";
    const Value spec = entry.get("spec");
    if (!popup.open || !spec.is_dict()) return popup;
    const Dict& record = spec.dict();
    popup.title = text(record, "title").value_or("");
    popup.lines = read_each<PopupLine>(record.get("lines"), [](const Dict& line) {
        const bool secondary = text(line, "kind") == popup_line_kind_name(PopupLineKind::secondary);
        return PopupLine{text(line, "text").value_or(""),
                         secondary ? PopupLineKind::secondary : PopupLineKind::main};
    });
    popup.buttons = read_each<PopupButton>(record.get("buttons"), [](const Dict& button) {
        return PopupButton{text(button, "text").value_or(""), text(button, "click")};
    });
    popup.height = whole(record, "height");
    popup.width = whole(record, "width");
    popup.max = whole(record, "max").value_or(9);
    if (const Value toggle = record.get("toggle"); toggle.is_dict())
        popup.toggle = PopupToggle{text(toggle.dict(), "hide").value_or(""),
                                   text(toggle.dict(), "show").value_or("")};
    popup.click_default = text(record, "click_default");
    return popup;
}

}  // namespace

StageObject stage_object(const Dict& record, const Dict& env) {
    StageObject object;
    object.name = text(record, "name").value_or("");
    object.text = text(record, "text").value_or(object.name);
    object.text_is_variable = text(record, "text_kind") == "var";
    object.caption = stage_caption(record, env);
    object.x = number_or(record, "x", 0);
    object.y = number_or(record, "y", 0);
    object.color = static_cast<int>(number_or(record, "color", 32));
    object.image = text(record, "image");
    object.hidden = flag(record, "hidden", false);
    object.clickable = flag(record, "clickable", true);
    object.click_statements = statement_count(record, "body");
    object.touch_statements = statement_count(record, "touch");
    return object;
}

std::string_view popup_line_kind_name(PopupLineKind kind) {
    return kind == PopupLineKind::main ? "txt" : "txt2";
}

// For a variable, the written text is a name to look up: `score` holding 7 shows `7`, and shows
// `score` while undefined. Any other kind shows the text as written, or the button's name when
// there is none.
std::string stage_caption(const Dict& record, const Dict& env) {
    const std::string name = text(record, "name").value_or("");
    const std::string written = text(record, "text").value_or(name);
    if (text(record, "text_kind") != "var") return written;
    const Value* value = env.find(written);
    return value ? printed_form(*value) : written;
}

StageSnapshot read_stage(const List& buttons, const Dict& env, const List* moves,
                         const List* popups) {
    StageSnapshot stage;
    for (const Value& record : buttons)
        if (record.is_dict()) stage.objects.push_back(stage_object(record.dict(), env));
    if (moves)
        for (const Value& record : *moves)
            if (record.is_dict()) stage.moves.push_back(move_of(record.dict()));
    if (popups)
        for (const Value& entry : *popups)
            if (entry.is_dict()) stage.popups.push_back(popup_of(entry.dict()));
    const Value* botlight = env.find("botlight");
    stage.botlight =
        botlight && (botlight->is_bool() ? botlight->as_bool() : number(botlight).value_or(0) != 0);
    return stage;
}

}  // namespace vok
