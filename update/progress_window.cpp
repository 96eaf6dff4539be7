#include "update/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "update/messages.h"
#include "update/window_look.h"

namespace vok::update {

namespace palette = ui::palette;

namespace {
constexpr int BAR_LENGTH = 370;
}

ProgressWindow::ProgressWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("update_progress");
    QVBoxLayout* layout = look::dark_window(*this, messages::PROGRESS_TITLE, 430, 130);
    QLabel* heading =
        look::label(messages::PROGRESS_HEADING, palette::TITLE, ui::chinese_font(12, true), this);
    bar_ = new QProgressBar(this);
    bar_->setFixedWidth(BAR_LENGTH);
    bar_->setTextVisible(false);
    bar_->setRange(0, 0);  // moving back and forth until the size is known
    status_ = look::label(messages::PREPARING, palette::MUTED, ui::ui_font(9), this);

    layout->addSpacing(14);
    layout->addWidget(heading);
    layout->addSpacing(6);
    layout->addWidget(bar_, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(status_);
    layout->addStretch(1);
}

void ProgressWindow::show_size_known() {
    bar_->setRange(0, 100);
    bar_->setValue(0);
}

void ProgressWindow::show_percent(int percent) {
    bar_->setValue(percent);
    status_->setText(messages::PERCENT.arg(percent));
}

}  // namespace vok::update
