#include "popups/popup_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/style.h"

namespace vok::popups {

namespace {

const QString DEFAULT_TITLE = QStringLiteral("VOK 弹窗");
const QString TOGGLE_TEXT = QStringLiteral("切换");
const QString NO_BUTTONS_TEXT = QStringLiteral("确定");
const QString MESSAGE_TITLE = QStringLiteral("VOK");

int side(const std::optional<long long>& asked, int fallback) {
    // A library may hand over any number; one the parser would refuse counts as none.
    if (!asked || *asked <= 0) return fallback;
    return static_cast<int>(std::min<long long>(*asked, LARGEST_SIDE));
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// A window title shows "[*]" only when it is written twice.
QString window_title(const std::string& title) {
    if (title.empty()) return DEFAULT_TITLE;
    return qt(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// A button shows "&" only when it is written twice.
QString button_text(const std::string& text) {
    return qt(text).replace('&', QStringLiteral("&&"));
}

QLabel* text_label(const QString& text, QRgb color, int points, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Programs' texts are shown as written, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(ui::chinese_font(points));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                             .arg(ui::palette::css(color), ui::palette::css(ui::palette::WINDOW)));
    return label;
}

QPushButton* push_button(const QString& text, const ui::palette::ButtonColors& colors, int vertical,
                         int horizontal, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setStyleSheet(ui::flat_button_style(colors, vertical, horizontal));
    return button;
}

// Space above and below, as the layout's own spacing is none.
void add_padded(QVBoxLayout& layout, QWidget* widget, int space, Qt::Alignment alignment = {}) {
    layout.addSpacing(space);
    layout.addWidget(widget, 0, alignment);
    layout.addSpacing(space);
}

}  // namespace

QSize popup_size(const StagePopup& record) {
    return {side(record.width, DEFAULT_WIDTH), side(record.height, DEFAULT_HEIGHT)};
}

// A window of its own that stays above its owner: a plain Qt::Window with a parent gets no
// owner on X11 and falls behind the main window at its next click.
PopupWindow::PopupWindow(const StagePopup& record, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(window_title(record.title));
    ui::paint_background(*this, ui::palette::WINDOW);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The window keeps the size the program gave it; content that needs more is cut.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("popupBody"));
    ui::paint_background(*body_, ui::palette::WINDOW);
    body_layout_ = new QVBoxLayout(body_);
    body_layout_->setContentsMargins(16, 14, 16, 14);
    body_layout_->setSpacing(0);
    outer->addWidget(body_);

    add_lines(record);
    if (record.toggle) add_toggle(*record.toggle);
    body_layout_->addStretch(1);
    add_button_row(record);
    resize(popup_size(record));
}

void PopupWindow::add_lines(const StagePopup& record) {
    for (const PopupLine& line : record.lines) {
        const bool main = line.kind == PopupLineKind::main;
        QLabel* label = text_label(
            qt(line.text), main ? ui::palette::POPUP_MAIN_TEXT : ui::palette::POPUP_SECONDARY_TEXT,
            main ? 14 : 12, body_);
        label->setObjectName(QStringLiteral("popupLine"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        add_padded(*body_layout_, label, 3);
        lines_ << label;
    }
}

void PopupWindow::add_toggle(const PopupToggle& toggle) {
    toggle_texts_[0] = qt(toggle.hide);
    toggle_texts_[1] = qt(toggle.show);
    toggle_label_ = text_label(toggle_texts_[0], ui::palette::POPUP_TOGGLE_TEXT, 12, body_);
    toggle_label_->setObjectName(QStringLiteral("popupToggleLabel"));
    toggle_label_->setAlignment(Qt::AlignCenter);
    add_padded(*body_layout_, toggle_label_, 6);

    toggle_button_ = push_button(TOGGLE_TEXT, ui::palette::POPUP_TOGGLE_BUTTON, 3, 8, body_);
    toggle_button_->setObjectName(QStringLiteral("popupToggleButton"));
    connect(toggle_button_, &QPushButton::clicked, this, &PopupWindow::toggle_state);
    add_padded(*body_layout_, toggle_button_, 4, Qt::AlignHCenter);
}

void PopupWindow::add_button_row(const StagePopup& record) {
    auto* row = new QWidget(body_);
    row->setObjectName(QStringLiteral("popupButtonRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<PopupButton> buttons = record.buttons;
    if (buttons.empty()) buttons.push_back({NO_BUTTONS_TEXT.toStdString(), std::nullopt});
    for (const PopupButton& entry : buttons) {
        QPushButton* button =
            push_button(button_text(entry.text), ui::palette::POPUP_BUTTON, 4, 14, row);
        button->setObjectName(QStringLiteral("popupButton"));
        button->setFont(ui::chinese_font(11));
        if (entry.click) {
            connect(button, &QPushButton::clicked, this,
                    [this, message = qt(*entry.click)] { on_click(message); });
        }
        layout->addSpacing(6);
        layout->addWidget(button);
        layout->addSpacing(6);
        buttons_ << button;
    }
    add_padded(*body_layout_, row, 10, Qt::AlignHCenter);
}

void PopupWindow::toggle_state() {
    if (!toggle_label_) return;
    toggle_second_ = !toggle_second_;
    toggle_label_->setText(toggle_texts_[toggle_second_ ? 1 : 0]);
}

void PopupWindow::on_click(const QString& message) {
    ui::dialogs().show_info(parentWidget(), MESSAGE_TITLE, message);
}

}  // namespace vok::popups
