#include "update/update_available_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "update/messages.h"
#include "update/version.h"
#include "update/window_look.h"

namespace vok::update {

namespace palette = ui::palette;

namespace {
constexpr int SIDE = 14;        // space left and right of the text box and the button row
constexpr int BUTTON_SIDE = 6;  // space on each side of a button
}  // namespace

UpdateAvailableWindow::UpdateAvailableWindow(const UpdateDocument& document, QWidget* owner)
    : QDialog(owner) {
    setObjectName("update_available");
    QVBoxLayout* layout = look::dark_window(*this, messages::AVAILABLE_TITLE, 460, 320);
    heading_ = look::label(messages::AVAILABLE_HEADING.arg(document.shown_version()),
                           palette::NEW_VERSION, ui::chinese_font(14, true), this);
    current_ = look::label(messages::CURRENT_VERSION.arg(running_version()), palette::MUTED,
                           ui::ui_font(9), this);
    notes_ = look::text_box(QTextOption::WrapAtWordBoundaryOrAnywhere, this);
    notes_->setPlainText(document.changelog.value_or(messages::NO_NOTES));

    layout->addSpacing(14);
    layout->addWidget(heading_);
    layout->addSpacing(4);
    layout->addWidget(current_);
    layout->addSpacing(10);
    look::add_padded(*layout, notes_, SIDE, SIDE, 1);
    layout->addSpacing(8);
    look::add_padded(*layout, make_buttons(), SIDE, SIDE);
    layout->addSpacing(14);

    const QString setup_url = document.setup_url.value_or(QString());
    connect(update_, &QPushButton::clicked, this, [this, setup_url] {
        accept();
        emit update_requested(setup_url);
    });
    connect(later_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* UpdateAvailableWindow::make_buttons() {
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    later_ = look::button(messages::LATER, palette::STANDARD_BUTTON, row);
    update_ = look::button(messages::UPDATE_NOW, palette::RUN_BUTTON, row);
    buttons->addStretch(1);
    for (QPushButton* button : {later_, update_}) {
        buttons->addSpacing(BUTTON_SIDE);
        buttons->addWidget(button);
        buttons->addSpacing(BUTTON_SIDE);
    }
    return row;
}

}  // namespace vok::update
