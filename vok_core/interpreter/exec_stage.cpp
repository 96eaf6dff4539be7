// Buttons and items, hide and show, moves and glides, popups, the highlight and touch lines as
// they run. The core records these effects; the host shows them.
#include <cmath>

#include "interpreter/exec_rules.h"
#include "interpreter/stage_records.h"
#include "libraries/library_registry.h"
#include "model/messages.h"
#include "model/number.h"
#include "vok/model.h"
#include "vok/printing.h"

namespace vok {

namespace {

// What a record takes, about: a mapping of its fields with their names and values.
constexpr std::size_t BUTTON_RECORD_BYTES = 1536;
constexpr std::size_t MOVE_RECORD_BYTES = 512;
constexpr std::size_t POPUP_RECORD_BYTES = 384;

// A whole number from a stored value, a fraction cut toward zero; `fallback` for the rest.
Value whole_or(const Value& v, std::int64_t fallback) {
    if (v.is_whole()) return v;
    if (v.is_bool()) return Value(v.as_bool() ? 1 : 0);
    if (v.is_fraction() && std::isfinite(v.as_fraction()) && std::fabs(v.as_fraction()) < 9e18)
        return Value(static_cast<std::int64_t>(std::trunc(v.as_fraction())));
    if (v.is_text())
        if (auto n = read_number(v.text()); n && n->is_whole()) return *n;
    return Value(fallback);
}

// A button's coordinate as the parser puts a written one: whole (a fraction cut toward zero)
// and inside the stage, so that a library's button beyond the edge stands on it too.
Value on_stage(const Value& v, int lo, int hi) {
    const auto number = to_fraction(v.is_fraction() ? v : whole_or(v, 0));
    if (!number || std::isnan(*number)) return Value(0);
    return Value(static_cast<std::int64_t>(std::trunc(_clamp<double>(*number, lo, hi))));
}

Outcome declare(const Node& node, Exec& exec) {
    DictPtr record = declared_record(node);
    const Value color = record->get("color");
    if (!color.is_small() || !Color::valid(static_cast<int>(color.as_small())))
        return Outcome::error(msg::button_colour_out_of_range(printed_form(color)));
    exec.memory.charge(BUTTON_RECORD_BYTES, Growth::button);
    auto guard = exec.lock();
    exec.buttons->emplace_back(record);
    if (exec.registry != exec.buttons) exec.registry->emplace_back(record);
    return Outcome::ok();
}

Outcome hide_or_show(const Node& node, Exec& exec) {
    const bool hide = node.kind() == StmtKind::HIDE;
    const std::string target = text_or_empty(node.get("target"));
    auto guard = exec.lock();
    Dict* record = find_record(*exec.registry, target);
    if (!record) return Outcome::error(hide ? msg::cannot_hide(target) : msg::cannot_show(target));
    record->set("hidden", Value(hide));
    return Outcome::ok();
}

}  // namespace

DictPtr declared_record(const Node& declaration) {
    auto record = std::make_shared<Dict>();
    BUTTON_DEFAULTS().for_each([&](const std::string& key, const Value& fallback) {
        record->set(key, declaration.get(key, fallback));
    });
    record->set("color", whole_or(record->get("color"), 32));
    record->set("x", on_stage(record->get("x"), X_MIN, X_MAX));
    record->set("y", on_stage(record->get("y"), Y_MIN, Y_MAX));
    if (Value image = record->get("image"); image.is_text() && image.text().empty())
        record->set("image", Value());
    if (text_or_empty(record->get("text_kind")).empty()) record->set("text_kind", Value("lit"));
    record->set("hidden", Value(truth(record->get("hidden"))));
    record->set("clickable", Value(truth(record->get("clickable", Value(true)))));
    record->set("body", Value(declaration.body()));
    record->set("touch", Value(declaration.touch() ? declaration.touch() : new_node_list()));
    return record;
}

std::int64_t _parse_coord(const Value& stored, const Dict& env) {
    Value v = stored;
    if (v.is_text()) {
        const Value* variable = env.find(v.text());
        if (!variable) return 0;
        v = *variable;
    }
    if (v.is_bool()) return v.as_bool() ? 1 : 0;
    const auto number = v.is_text() || v.is_number() ? to_fraction(v) : std::nullopt;
    if (!number || !std::isfinite(*number)) return 0;
    return static_cast<std::int64_t>(std::trunc(_clamp(*number, -1e15, 1e15)));
}

namespace {

Outcome move(const Node& node, Exec& exec) {
    if (auto hooked = run_move_hook(node, exec)) return std::move(*hooked);
    const std::string name = text_or_empty(node.get("name"));
    auto guard = exec.lock();
    const std::int64_t x =
        _clamp<std::int64_t>(_parse_coord(node.get("x"), *exec.env), X_MIN, X_MAX);
    const std::int64_t y =
        _clamp<std::int64_t>(_parse_coord(node.get("y"), *exec.env), Y_MIN, Y_MAX);
    Dict* record = find_record(*exec.registry, name);
    if (!record) return Outcome::error(msg::cannot_move(name));
    if (!truth(node.get("smooth", Value(false)))) {
        record->set("x", Value(x));
        record->set("y", Value(y));
        return Outcome::ok();
    }
    // A glide is the host's to animate after the run: the record keeps its place until then.
    auto glide = std::make_shared<Dict>();
    glide->set("name", Value(name));
    glide->set("x", Value(x));
    glide->set("y", Value(y));
    glide->set("smooth", Value(true));
    glide->set("duration", node.get("duration"));
    exec.memory.charge(MOVE_RECORD_BYTES, Growth::move);
    exec.moves->emplace_back(std::move(glide));
    return Outcome::ok();
}

Outcome popup(const Node& node, Exec& exec) {
    auto entry = std::make_shared<Dict>();
    if (node.kind() == StmtKind::POPUP) {
        entry->set("action", Value("open"));
        const Value spec = node.get("spec");
        entry->set("spec", spec.is_dict() ? Value(std::make_shared<Dict>(spec.dict())) : Value());
    } else {
        entry->set("action", Value("die"));
    }
    exec.memory.charge(POPUP_RECORD_BYTES, Growth::popup);
    auto guard = exec.lock();
    exec.popups->emplace_back(std::move(entry));
    return Outcome::ok();
}

Outcome highlight(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    const Value value =
        node.kind() == StmtKind::IMPORT_BOTLIGHT ? Value(1) : whole_or(node.get("value"), 0);
    exec.env->set("botlight", value);
    return Outcome::ok();
}

}  // namespace

Outcome exec_stage(const Node& node, Exec& exec) {
    switch (node.kind()) {
        case StmtKind::BUTTON:
        case StmtKind::ITEM:
            return declare(node, exec);
        case StmtKind::HIDE:
        case StmtKind::SHOW:
            return hide_or_show(node, exec);
        case StmtKind::MOVE:
            return move(node, exec);
        case StmtKind::POPUP:
        case StmtKind::DIE_POP:
            return popup(node, exec);
        case StmtKind::IMPORT_BOTLIGHT:
        case StmtKind::BOTLIGHT:
            return highlight(node, exec);
        default:
            return Outcome::ok();  // a touch line was bound to its object by the parser
    }
}

}  // namespace vok
