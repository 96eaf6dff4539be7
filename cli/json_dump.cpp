#include "json_dump.h"

#include <cmath>

#include "vok/printing.h"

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

std::size_t statement_count(const Dict& record, std::string_view key) {
    const Value* v = record.find(key);
    return v && v->is_node_list() ? v->node_list()->size() : 0;
}

Json button_to_json(const Dict& record) {
    const auto field = [&](std::string_view key) { return value_to_json(record.get(key)); };
    Json out = Json::object();
    for (const char* key :
         {"name", "text", "text_kind", "x", "y", "color", "image", "hidden", "clickable"})
        out[key] = field(key);
    out["click_statements"] = statement_count(record, "body");
    out["touch_statements"] = statement_count(record, "touch");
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
    Json buttons = Json::array();
    for (const Value& record : *results.buttons)
        if (record.is_dict()) buttons.push_back(button_to_json(record.dict()));
    out["buttons"] = std::move(buttons);
    out["moves"] = list_to_json(*results.moves);
    out["popups"] = list_to_json(*results.popups);
    Json env = Json::object();
    results.env->for_each([&](const std::string& key, const Value& v) {
        if (v.is_list() && v.list_ptr() == results.buttons) return;  // the button list itself
        if (const char* kind = env_kind(v))
            env[key] = {{"kind", kind}, {"printed", printed_form(v)}};
    });
    out["env"] = std::move(env);
    return out;
}

}  // namespace vok::cli
