// The workbench's two typefaces: code and labels in Consolas, Chinese in Microsoft YaHei. Where
// those are missing (Linux), the installed monospace font and Noto CJK stand in, and Noto Color
// Emoji draws the emoji marks on buttons and labels.
#pragma once

#include <QFont>

namespace vok::ui {

// `points` as in "Consolas 9"; the families fall back glyph by glyph, in order.
QFont ui_font(int points, bool bold = false);

// Text meant to be read rather than lined up (a popup's lines and buttons): Microsoft YaHei
// first, Noto CJK where it is missing.
QFont chinese_font(int points, bool bold = false);

}  // namespace vok::ui
