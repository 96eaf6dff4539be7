#include "ui/style.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "ui/fonts.h"

namespace vok::ui {

namespace {

void follow(QPushButton& button, const QAction& action) {
    button.setText(action.text());
    button.setToolTip(action.toolTip() == action.text().remove('&') ? QString() : action.toolTip());
    button.setEnabled(action.isEnabled());
    button.setVisible(action.isVisible());
}

}  // namespace

QPushButton* flat_button(const QString& text, const palette::ButtonColors& colors, bool bold,
                         QWidget* parent) {
    using palette::css;
    auto* button = new QPushButton(text, parent);
    button->setFont(ui_font(9, bold));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(flat_button_style(colors, 3, 6));
    return button;
}

QString flat_button_style(const palette::ButtonColors& colors, int vertical, int horizontal) {
    using palette::css;
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none;"
               " padding: %5px %6px; }"
               "QPushButton:pressed { background: %3; color: %4; }")
        .arg(css(colors.background), css(colors.text), css(colors.pressed_background),
             css(colors.pressed_text))
        .arg(vertical)
        .arg(horizontal);
}

QPushButton* action_button(QAction* action, const palette::ButtonColors& colors, bool bold,
                           QWidget* parent) {
    QPushButton* button = flat_button(action->text(), colors, bold, parent);
    follow(*button, *action);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { follow(*button, *action); });
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QLabel* flat_label(const QString& text, QRgb foreground, QRgb background, int points, bool bold,
                   QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // it may show a file's name, which is no markup
    label->setFont(ui_font(points, bold));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                             .arg(palette::css(foreground), palette::css(background)));
    return label;
}

void paint_background(QWidget& widget, QRgb color) {
    QPalette colors = widget.palette();
    colors.setColor(QPalette::Window, QColor(color));
    widget.setPalette(colors);
    widget.setAutoFillBackground(true);
}

}  // namespace vok::ui
