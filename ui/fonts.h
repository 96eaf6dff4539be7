// The workbench's two typefaces: code and labels in Consolas, Chinese in Microsoft YaHei. Where
// those are missing (Linux), the installed monospace font and Noto CJK stand in, and Noto Color
// Emoji draws the emoji marks on buttons and labels.
#pragma once

#include <QFont>

namespace vok::ui {

// `points` as in "Consolas 9"; the families fall back glyph by glyph, in order.
QFont ui_font(int points, bool bold = false);

// Text set in Microsoft YaHei, as in "Microsoft YaHei 14 bold" (a popup's lines, the update
// windows): where it is missing, Noto Sans CJK SC stands in, and Noto Color Emoji draws the
// emoji marks.
QFont chinese_font(int points, bool bold = false);

}  // namespace vok::ui
