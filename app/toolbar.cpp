#include "app/toolbar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/version.h"
#include "ui/palette.h"
#include "ui/style.h"

namespace vok::app {

namespace {

namespace palette = ui::palette;

constexpr int HEIGHT = 36;

// A widget with its outer space on the left and right, as the row packs it.
void add_spaced(QHBoxLayout& row, QWidget* widget, int left, int right) {
    row.addSpacing(left);
    row.addWidget(widget, 0, Qt::AlignVCenter);
    row.addSpacing(right);
}

// The stop button with its spacing, in a box of its own that is shown and hidden with the
// action, so that with nothing running the row keeps no trace of it.
QWidget* stop_box(QAction* stop, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 0, 2, 0);
    QPushButton* button = ui::action_button(stop, palette::STOP_BUTTON, true, box);
    button->setObjectName("stop_button");
    row->addWidget(button);
    const auto follow = [box, stop] { box->setVisible(stop->isVisible()); };
    QObject::connect(stop, &QAction::changed, box, follow);
    follow();
    return box;
}

}  // namespace

Toolbar::Toolbar(const Actions& actions, QWidget* parent) : QFrame(parent) {
    setFixedHeight(HEIGHT);
    ui::paint_background(*this, palette::BAR);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);

    add_spaced(*row, ui::flat_label("VOK", palette::TITLE, palette::BAR, 12, true, this), 10, 2);
    add_spaced(*row,
               ui::flat_label("v" + version_text() + " · 新手编程的航程", palette::SUBTITLE,
                              palette::BAR, 9, false, this),
               0, 0);
    file_label_ = ui::flat_label("未命名.okv", palette::MUTED, palette::BAR, 9, false, this);
    file_label_->setObjectName("file_label");
    add_spaced(*row, file_label_, 20, 0);
    row->addStretch(1);

    // Left to right as they show. ■ 停止 comes in on the left of ▶ 运行, so ▶ keeps its place
    // (a double click on it must not land on ■ 停止).
    const auto button = [this](QAction* action, const palette::ButtonColors& colors, bool bold,
                               const char* name) {
        QPushButton* made = ui::action_button(action, colors, bold, this);
        made->setObjectName(name);
        return made;
    };
    add_spaced(*row, button(actions.quick_run, palette::QUICK_RUN_BUTTON, true, "quick_run_button"),
               2, 4);
    row->addWidget(stop_box(actions.stop, this), 0, Qt::AlignVCenter);
    add_spaced(*row, button(actions.run, palette::RUN_BUTTON, true, "run_button"), 2, 10);
    add_spaced(*row, button(actions.save, palette::STANDARD_BUTTON, false, "save_button"), 2, 2);
    add_spaced(*row, button(actions.open, palette::STANDARD_BUTTON, false, "open_button"), 2, 2);
    add_spaced(*row,
               button(actions.check_update, palette::STANDARD_BUTTON, false, "check_update_button"),
               2, 2);
    add_spaced(*row, button(actions.changelog, palette::STANDARD_BUTTON, false, "changelog_button"),
               2, 2);
}

void Toolbar::set_file_name(const QString& name) {
    file_label_->setText(name);
}

}  // namespace vok::app
