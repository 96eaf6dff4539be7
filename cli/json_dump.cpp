#include "json_dump.h"

#include <cmath>

#include "json_stream.h"
#include "vok/kept_run.h"
#include "vok/printing.h"
#include "vok/stage.h"
#include "vok/variables.h"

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

const char* variable_kind_json(VariableKind kind) {
    switch (kind) {
        case VariableKind::whole:
            return "int";
        case VariableKind::fraction:
            return "float";
        case VariableKind::text:
            return "text";
        case VariableKind::list:
            return "list";
        case VariableKind::boolean:
            return "bool";
        case VariableKind::none:
            return "none";
    }
    return "none";
}

// Stage places are whole numbers unless something made them fractions.
Json place_to_json(double v) {
    // Below 9.0e15, which is under 2^53, every whole double converts to long long exactly: 100.0
    // is written as 100, while 12.5 stays 12.5. NaN fails the first test and infinity the second,
    // so neither reaches the cast.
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
    // No duration key means the move was not timed; a null one means it was timed without a
    // duration value.
    if (move.timed) out["duration"] = optional_to_json(move.duration);
    return out;
}

Json popup_to_json(const StagePopup& popup) {
    if (!popup.open) return {{"action", "die"}};
    Json lines = Json::array();
    for (const PopupLine& line : popup.lines)
        lines.push_back({{"text", line.text}, {"kind", popup_line_kind_name(line.kind)}});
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

using EnvEntries = std::vector<std::pair<std::string, Json>>;

EnvEntries env_entries(std::vector<Variable> variables) {
    EnvEntries out;
    out.reserve(variables.size());
    for (Variable& v : variables)
        out.emplace_back(std::move(v.name), Json{{"kind", variable_kind_json(v.kind)},
                                                 {"printed", std::move(v.printed)}});
    return out;
}

// The text is moved, not copied: the output can be most of what the run was allowed.
Json output_entry_json(OutputEntry&& entry) {
    Json out = Json::object();
    out["text"] = std::move(entry.text);
    out["color"] = entry.color ? Json(*entry.color) : Json(nullptr);
    return out;
}

// Hands out a vector's items one at a time, each turned into JSON by `to_json`.
template <class Item, class ToJson>
JsonObjectWriter::NextElement each_of(std::vector<Item>& items, ToJson to_json) {
    // The closure keeps a reference to the vector and its own position in it, so the vector must
    // outlive the closure. Items are passed as rvalues: output_entry_json empties the text it
    // takes, while the stage converters take const references and leave theirs intact.
    return [&items, to_json, next = size_t{0}](Json& element) mutable {
        if (next == items.size()) return false;
        element = to_json(std::move(items[next++]));
        return true;
    };
}

// What a run's JSON needs from the values a library's thread may still change, read from the
// kept run (which takes the run's lock); `stage` stays empty, and `env` with it, when there was
// no memory to read them.
struct RunLeftovers {
    std::optional<StageSnapshot> stage;
    EnvEntries env;
};

RunLeftovers read_leftovers(const RunResults& results) {
    RunLeftovers out;
    try {
        const std::shared_ptr<KeptRun> kept = results.kept();
        out.stage = kept->run_stage();
        out.env = env_entries(kept->variables());
    } catch (const std::bad_alloc&) {
        out = RunLeftovers{};
    }
    return out;
}

// Expects at least one flag to be true, because the last case is taken to mean that only the stage
// and variables were lost.
std::string omission_message(bool output_lost, bool stage_lost) {
    const std::string what = output_lost && stage_lost ? "输出、舞台和变量"
                             : output_lost             ? "一部分输出"
                                                       : "舞台和变量";
    return "内存不足：运行结果太大，无法全部写成 JSON（省略了" + what + "）";
}

// Stops an array at the first element there is no memory for; `lost` then says so.
JsonObjectWriter::NextElement until_out_of_memory(JsonObjectWriter::NextElement next, bool& lost) {
    // Returning false looks like the normal end to the writer, so the array is still closed
    // properly. With 1000 entries and a failure while building the 400th, 399 are written. `lost`
    // is held by reference and must outlive the closure.
    return [next = std::move(next), &lost](Json& element) {
        try {
            return next(element);
        } catch (const std::bad_alloc&) {
            lost = true;
            return false;
        }
    };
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
            // JSON has no infinity or NaN, so those are written as text in their printed form.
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
    // `body` and `else_body` are written even when empty, but `touch` appears only on nodes that
    // have one.
    if (node.touch()) out["touch"] = nodes_to_json(*node.touch());
    return out;
}

Json diagnostics_to_json(const std::vector<Diagnostic>& diagnostics) {
    Json out = Json::array();
    for (const Diagnostic& d : diagnostics)
        out.push_back({{"line", d.line}, {"message", d.message}});
    return out;
}

void write_parse_json(const ParseResult& parsed, std::ostream& out) {
    JsonObjectWriter writer(out);
    if (!parsed.ok()) {
        writer.member("errors", diagnostics_to_json(parsed.errors));
    } else {
        const NodeList& statements = *parsed.statements;
        // Each top-level statement becomes a tree of its own, freed before the next is built, so
        // the whole program is never held as JSON at once.
        writer.array_member("statements", [&, next = size_t{0}](Json& element) mutable {
            if (next == statements.size()) return false;
            element = node_to_json(*statements[next++]);
            return true;
        });
    }
    writer.close();
}

bool write_run_json(RunResults& results, std::ostream& out) {
    JsonObjectWriter writer(out);
    bool output_lost = false;
    writer.array_member(
        "output", until_out_of_memory(each_of(results.output, output_entry_json), output_lost));
    results.output = Output();  // gives the written entries' memory back before the stage is read
    RunLeftovers left = read_leftovers(results);
    std::vector<Diagnostic> errors = results.errors;  // the exit status is read from them later
    // The notice goes into the copy, so a lost part alone adds nothing to `results.errors`. It has
    // to be added before the errors member is written, as that member can't be extended
    // afterwards.
    if (output_lost || !left.stage)
        errors.push_back({-1, omission_message(output_lost, !left.stage)});
    writer.member("errors", diagnostics_to_json(errors));
    // From here on the errors are already written, so a loss can only be reported through the
    // return value. The three arrays share the flag but are tried separately: if moves stop early,
    // popups are still attempted.
    bool stage_lost = false;
    StageSnapshot stage = left.stage ? std::move(*left.stage) : StageSnapshot{};
    writer.array_member("buttons",
                        until_out_of_memory(each_of(stage.objects, object_to_json), stage_lost));
    writer.array_member("moves",
                        until_out_of_memory(each_of(stage.moves, move_to_json), stage_lost));
    writer.array_member("popups",
                        until_out_of_memory(each_of(stage.popups, popup_to_json), stage_lost));
    writer.object_member("env", [&, next = size_t{0}](std::string& key, Json& value) mutable {
        if (next == left.env.size()) return false;
        key = std::move(left.env[next].first);
        value = std::move(left.env[next++].second);
        return true;
    });
    writer.close();
    // Output or a whole stage lost earlier does not count here, as the errors member already tells
    // of it.
    return !stage_lost;
}

}  // namespace vok::cli
