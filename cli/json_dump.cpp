#include "json_dump.h"

#include <cmath>

#include "vok/printing.h"
#include "vok/stage.h"

namespace vok::cli {

namespace {

Json nodes_to_json(const NodeList& nodes) {
    Json out = Json::array();
    for (const NodePtr& node : nodes)
        out.push_back(node_to_json(*node));
    return out;
}

Json list_to_json(const List& items) {
    Json out = Json::array();
    for (const Value& item : items)
        out.push_back(value_to_json(item));
    return out;
}

Json dict_to_json(const Dict& dict) {
    Json out = Json::object();
    dict.for_each([&](const std::string& key, const Value& v) { out[key] = value_to_json(v); });
    return out;
}

// A whole number too large for JSON's integers is written as the nearest fraction.
Json whole_to_json(const Value& v) {
    if (v.is_small()) return v.as_small();
    return std::stod(printed_form(v));
}

const char* env_kind(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::whole:
        case Value::Kind::big:
            return "int";
        case Value::Kind::fraction:
            return "float";
        case Value::Kind::text:
            return "text";
        case Value::Kind::list:
            return "list";
        case Value::Kind::boolean:
            return "bool";
        case Value::Kind::none:
            return "none";
        default:
            return nullptr;
    }
}

// Stage places are whole numbers unless something made them fractions.
Json place_to_json(double v) {
    if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15) return static_cast<long long>(v);
    return v;
}

template <class T>
Json optional_to_json(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

Json object_to_json(const StageObject& object) {
    return {{"name", object.name},
            {"text", object.text},
            {"text_kind", object.text_is_variable ? "var" : "lit"},
            {"x", place_to_json(object.x)},
            {"y", place_to_json(object.y)},
            {"color", object.color},
            {"image", optional_to_json(object.image)},
            {"hidden", object.hidden},
            {"clickable", object.clickable},
            {"click_statements", object.click_statements},
            {"touch_statements", object.touch_statements}};
}

Json move_to_json(const StageMove& move) {
    Json out = {{"name", move.name},
                {"x", place_to_json(move.x)},
                {"y", place_to_json(move.y)},
                {"smooth", move.smooth}};
    if (move.timed) out["duration"] = optional_to_json(move.duration);
    return out;
}

Json popup_to_json(const StagePopup& popup) {
    if (!popup.open) return {{"action", "die"}};
    Json lines = Json::array();
    for (const PopupLine& line : popup.lines)
        lines.push_back({{"text", line.text}, {"kind", line.kind}});
    Json buttons = Json::array();
    for (const PopupButton& button : popup.buttons)
        buttons.push_back({{"text", button.text}, {"click", optional_to_json(button.click)}});
    Json spec = {
        {"title", popup.title},
        {"lines", std::move(lines)},
        {"buttons", std::move(buttons)},
        {"height", optional_to_json(popup.height)},
        {"width", optional_to_json(popup.width)},
        {"max", popup.max},
        {"toggle", popup.toggle ? Json{{"hide", popup.toggle->hide}, {"show", popup.toggle->show}}
                                : Json(nullptr)}};
    if (popup.click_default) spec["click_default"] = *popup.click_default;
    return {{"action", "open"}, {"spec", std::move(spec)}};
}

void stage_to_json(const StageSnapshot& stage, Json& out) {
    Json objects = Json::array();
    for (const StageObject& object : stage.objects)
        objects.push_back(object_to_json(object));
    out["buttons"] = std::move(objects);
    Json moves = Json::array();
    for (const StageMove& move : stage.moves)
        moves.push_back(move_to_json(move));
    out["moves"] = std::move(moves);
    Json popups = Json::array();
    for (const StagePopup& popup : stage.popups)
        popups.push_back(popup_to_json(popup));
    out["popups"] = std::move(popups);
}

Json env_to_json(const Dict& env, const ListPtr& buttons) {
    Json out = Json::object();
    env.for_each([&](const std::string& key, const Value& v) {
        if (v.is_list() && v.list_ptr() == buttons) return;  // the button list itself
        if (const char* kind = env_kind(v))
            out[key] = {{"kind", kind}, {"printed", printed_form(v)}};
    });
    return out;
}

}  // namespace

Json value_to_json(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::none:
            return nullptr;
        case Value::Kind::boolean:
            return v.as_bool();
        case Value::Kind::whole:
        case Value::Kind::big:
            return whole_to_json(v);
        case Value::Kind::fraction:
            return std::isfinite(v.as_fraction()) ? Json(v.as_fraction()) : Json(printed_form(v));
        case Value::Kind::text:
            return v.text();
        case Value::Kind::list:
            return list_to_json(v.list());
        case Value::Kind::dict:
            return dict_to_json(v.dict());
        case Value::Kind::node:
            return node_to_json(*v.node());
        case Value::Kind::node_list:
            return nodes_to_json(*v.node_list());
        case Value::Kind::callable:
            return "<callback>";
    }
    return nullptr;
}

Json node_to_json(const Node& node) {
    Json out = Json::object();
    out["type"] = node.type();
    out["line"] = node.line();
    out["fields"] = dict_to_json(node.fields());
    out["body"] = nodes_to_json(*node.body());
    out["else_body"] = nodes_to_json(*node.else_body());
    if (node.touch()) out["touch"] = nodes_to_json(*node.touch());
    return out;
}

Json diagnostics_to_json(const std::vector<Diagnostic>& diagnostics) {
    Json out = Json::array();
    for (const Diagnostic& d : diagnostics)
        out.push_back({{"line", d.line}, {"message", d.message}});
    return out;
}

Json parse_to_json(const ParseResult& parsed) {
    if (!parsed.ok()) return {{"errors", diagnostics_to_json(parsed.errors)}};
    return {{"statements", nodes_to_json(*parsed.statements)}};
}

Json run_to_json(const RunResults& results) {
    Json out = Json::object();
    Json output = Json::array();
    for (const OutputEntry& e : results.output)
        output.push_back({{"text", e.text}, {"color", e.color ? Json(*e.color) : Json(nullptr)}});
    out["output"] = std::move(output);
    out["errors"] = diagnostics_to_json(results.errors);
    // A library's own thread may still be changing what the run left.
    std::unique_lock<std::recursive_mutex> guard;
    if (results.lock) guard = std::unique_lock(*results.lock);
    stage_to_json(
        read_stage(*results.buttons, *results.env, results.moves.get(), results.popups.get()), out);
    out["env"] = env_to_json(*results.env, results.buttons);
    return out;
}

}  // namespace vok::cli
