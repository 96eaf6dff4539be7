#include "stage_summary.h"

#include "vok/printing.h"

namespace vok::cli {

namespace {

std::string place(const Dict& d) {
    return "(" + printed_form(d.get("x")) + ", " + printed_form(d.get("y")) + ")";
}

// The caption as the stage shows it: the text itself, or the current value of the variable it
// names.
std::string caption(const Dict& record, const Dict& env) {
    const std::string text = text_or_empty(record.get("text"));
    if (text_or_empty(record.get("text_kind")) != "var") return text;
    const Value* v = env.find(text);
    return v ? printed_form(*v) : text;
}

std::string object_line(const Dict& record, const Dict& env) {
    const bool button = record.get("clickable").is_bool() && record.get("clickable").as_bool();
    std::string line = std::string(button ? "按钮 " : "物品 ") + text_or_empty(record.get("name"));
    const std::string shown = caption(record, env);
    if (!shown.empty()) line += "「" + shown + "」";
    line += " 位置 " + place(record) + " 颜色 " + printed_form(record.get("color"));
    if (const Value image = record.get("image"); image.is_text()) line += " 图片 " + image.text();
    if (record.get("hidden").is_bool() && record.get("hidden").as_bool()) line += "（已隐藏）";
    return line;
}

std::string move_line(const Dict& move) {
    const bool glide = move.get("smooth").is_bool() && move.get("smooth").as_bool();
    std::string line = std::string(glide ? "滑动 " : "移动 ") + text_or_empty(move.get("name")) +
                       " → " + place(move);
    if (const Value d = move.get("duration"); !d.is_none())
        line += " 用时 " + printed_form(d) + " 秒";
    return line;
}

std::string popup_line(const Dict& entry) {
    if (text_or_empty(entry.get("action")) != "open") return "关闭弹窗";
    const Value spec = entry.get("spec");
    if (!spec.is_dict()) return "打开弹窗";
    std::string line = "弹窗「" + text_or_empty(spec.dict().get("title")) + "」";
    const Value lines = spec.dict().get("lines");
    if (lines.is_list())
        for (const Value& l : lines.list())
            if (l.is_dict()) line += " " + text_or_empty(l.dict().get("text"));
    const Value buttons = spec.dict().get("buttons");
    if (buttons.is_list())
        for (const Value& b : buttons.list())
            if (b.is_dict()) line += " [" + text_or_empty(b.dict().get("text")) + "]";
    return line;
}

}  // namespace

std::string stage_summary(const RunResults& results) {
    std::string out;
    const auto add = [&](const std::string& line) { out += "  " + line + "\n"; };
    for (const Value& record : *results.buttons)
        if (record.is_dict()) add(object_line(record.dict(), *results.env));
    for (const Value& move : *results.moves)
        if (move.is_dict()) add(move_line(move.dict()));
    for (const Value& popup : *results.popups)
        if (popup.is_dict()) add(popup_line(popup.dict()));
    if (out.empty()) return out;
    return "── 舞台（窗口版会画出这些）──\n" + out;
}

}  // namespace vok::cli
