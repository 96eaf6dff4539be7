#include "update/changelog_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "update/messages.h"
#include "update/version.h"
#include "update/window_look.h"
#include "vok/model.h"

namespace vok::update {

namespace {
constexpr int SIDE = 14;
constexpr int FOCUS_DELAY_MS = 10;
constexpr int RULE_LENGTH = 58;
}  // namespace

QString changelog_text() {
    QString text = messages::CHANGELOG_HEADER + u'\n' + QString(RULE_LENGTH, u'-') + u'\n';
    for (std::string_view entry : CHANGELOG)
        text += QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())) + u'\n';
    return text;
}

ChangelogWindow::ChangelogWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("changelog");
    QVBoxLayout* layout =
        look::dark_window(*this, messages::CHANGELOG_TITLE.arg(running_version()), 620, 300);
    heading_ =
        look::label(messages::CHANGELOG_HEADING, ui::palette::TITLE, ui::ui_font(13, true), this);
    text_ = look::text_box(QTextOption::WrapAnywhere, this);
    text_->setPlainText(changelog_text());

    layout->addSpacing(14);
    layout->addWidget(heading_);
    layout->addSpacing(8);
    look::add_padded(*layout, text_, SIDE, SIDE, 1);
    layout->addSpacing(14);

    focus_timer_ = new QTimer(this);
    focus_timer_->setSingleShot(true);
    focus_timer_->setInterval(FOCUS_DELAY_MS);
    connect(focus_timer_, &QTimer::timeout, this, [this] {
        activateWindow();
        text_->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void ChangelogWindow::present() {
    show();
    raise();
    focus_timer_->start();
}

}  // namespace vok::update
