// The workbench's flat buttons and labels: dark backgrounds, Consolas 9, no relief.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace vok::editor {

struct ButtonColors {
    const char* background;
    const char* text;
    const char* pressed_background;
    const char* pressed_text;
};

inline constexpr ButtonColors STANDARD_BUTTON{"#3c3c3c", "#cccccc", "#4e4e4e", "#ffffff"};
inline constexpr ButtonColors RUN_BUTTON{"#0e6b27", "white", "#148b34", "white"};
inline constexpr ButtonColors QUICK_RUN_BUTTON{"#7c3aed", "white", "#8b5cf6", "white"};
inline constexpr ButtonColors STOP_BUTTON{"#b3261e", "white", "#d13b32", "white"};
inline constexpr ButtonColors EXIT_BUTTON{"#f44747", "white", "#ff6b6b", "white"};
inline constexpr ButtonColors HEADER_BUTTON{"#252526", "#cccccc", "#4e4e4e", "#ffffff"};

// A flat button with the hand cursor, in Consolas 9 (bold when asked).
QPushButton* flat_button(const QString& text, const ButtonColors& colors, bool bold,
                         QWidget* parent);

// A label in Consolas `points` on `background`.
QLabel* flat_label(const QString& text, const char* foreground, const char* background,
                   int points, bool bold, QWidget* parent);

// A frame's plain background colour.
void paint_background(QWidget& widget, const char* color);

}  // namespace vok::editor
