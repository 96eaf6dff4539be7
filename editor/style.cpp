/*
 * Makes the window's buttons, labels and plain backgrounds look alike. Buttons and labels take
 * their colours from a style sheet of their own, while plain widgets get theirs through the
 * palette.
 */
#include "editor/style.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "stage/fonts.h"

namespace vok::editor {

QPushButton* flat_button(const QString& text, const ButtonColors& colors, bool bold,
                         QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFont(stage::ui_font(9, bold));
    button->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, so typing can go on in the editor after a
    // button is pressed.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                         " padding: 3px 6px; }"
                                         "QPushButton:pressed { background: %3; color: %4; }")
                              .arg(colors.background, colors.text, colors.pressed_background,
                                   colors.pressed_text));
    return button;
}

QLabel* flat_label(const QString& text, const char* foreground, const char* background,
                   int points, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(stage::ui_font(points, bold));
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; }").arg(foreground, background));
    return label;
}

// Qt does not paint an ordinary child widget's own palette background by default; without the
// auto-fill flag the new colour could go unseen.
void paint_background(QWidget& widget, const char* color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(color));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace vok::editor
