#include "stage_summary.h"

#include <cmath>

#include "vok/printing.h"

namespace vok::cli {

namespace {

// Whole values below 9.0e15 in size lose their fraction, so 3.0 gives "3"; the bound keeps the
// cast within long long. NaN fails the first test and infinity the second, so both reach
// fraction_form.
std::string number_text(double v) {
    if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15)
        return std::to_string(static_cast<long long>(v));
    return fraction_form(v);
}

std::string place(double x, double y) {
    std::string text = "(";
    text += number_text(x);
    text += ", ";
    text += number_text(y);
    text += ")";
    return text;
}

std::string object_line(const StageObject& object) {
    std::string line = std::string(object.clickable ? "按钮 " : "物品 ") + object.name;
    if (!object.caption.empty()) line += "「" + object.caption + "」";
    line += " 位置 " + place(object.x, object.y) + " 颜色 " + std::to_string(object.color);
    if (object.image) line += " 图片 " + *object.image;
    if (object.hidden) line += "（已隐藏）";
    return line;
}

std::string move_line(const StageMove& move) {
    std::string line =
        std::string(move.smooth ? "滑动 " : "移动 ") + move.name + " → " + place(move.x, move.y);
    if (move.duration) line += " 用时 " + fraction_form(*move.duration) + " 秒";
    return line;
}

std::string popup_line(const StagePopup& popup) {
    // A closed popup's title, lines and buttons are left out.
    if (!popup.open) return "关闭弹窗";
    std::string line = "弹窗「" + popup.title + "」";
    for (const PopupLine& l : popup.lines)
        line += " " + l.text;
    for (const PopupButton& b : popup.buttons)
        line += " [" + b.text + "]";
    return line;
}

}  // namespace

std::string stage_summary(const StageSnapshot& stage) {
    std::string out;
    const auto add = [&](const std::string& line) { out += "  " + line + "\n"; };
    for (const StageObject& object : stage.objects)
        add(object_line(object));
    for (const StageMove& move : stage.moves)
        add(move_line(move));
    for (const StagePopup& popup : stage.popups)
        add(popup_line(popup));
    // Tested before the heading goes on, so an empty stage yields no lone heading.
    if (out.empty()) return out;
    return "── 舞台（窗口版会画出这些）──\n" + out;
}

}  // namespace vok::cli
