// The workbench's flat buttons and labels: dark backgrounds, Consolas 9, no relief.
#pragma once

#include <QString>

#include "ui/palette.h"

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace vok::ui {

// The style sheet of a flat button in `colors`: no border, `vertical` and `horizontal` pixels
// between its text and its edges.
QString flat_button_style(const palette::ButtonColors& colors, int vertical, int horizontal);

// A flat button with the hand cursor, in Consolas 9 (bold when asked).
QPushButton* flat_button(const QString& text, const palette::ButtonColors& colors, bool bold,
                         QWidget* parent);

// The same, showing `action`: its text, tooltip, enabled and visible state follow the action,
// and a press triggers it.
QPushButton* action_button(QAction* action, const palette::ButtonColors& colors, bool bold,
                           QWidget* parent);

// A label in Consolas `points` on `background`.
QLabel* flat_label(const QString& text, QRgb foreground, QRgb background, int points, bool bold,
                   QWidget* parent);

// A frame's plain background colour.
void paint_background(QWidget& widget, QRgb color);

}  // namespace vok::ui
