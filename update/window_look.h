// The update windows' shared look: dark windows over the workbench, centred labels, flat text
// boxes and buttons. Spacing is given per widget, above and below, as the windows are laid out
// top to bottom.
#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>

#include "ui/palette.h"

class QBoxLayout;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vok::update::look {

// Titles, paints and sizes `dialog`, which stays above its owner (its parent), takes every
// input of the workbench while it is open, and is deleted once closed. Returns its layout, top
// to bottom, with no margins.
QVBoxLayout* dark_window(QDialog& dialog, const QString& title, int width, int height);

// A label centred across its window, its text plain, cut at the window's edges when too long.
QLabel* label(const QString& text, QRgb colour, const QFont& font, QWidget* parent);

// A read-only text box: "#252526" behind "#d4d4d4", no frame, Consolas 11, inner margins of 12
// pixels left and right and 8 above and below, lines wrapping as `wrap` says.
QPlainTextEdit* text_box(QTextOption::WrapMode wrap, QWidget* parent);

// A flat button in Microsoft YaHei 10 with the hand cursor.
QPushButton* button(const QString& text, const ui::palette::ButtonColors& colors, QWidget* parent);

// Adds `widget` to `layout` with `left` and `right` pixels of space beside it.
void add_padded(QBoxLayout& layout, QWidget* widget, int left, int right, int stretch = 0);

}  // namespace vok::update::look
