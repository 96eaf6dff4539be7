#include "editor/toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/style.h"
#include "vok/model.h"

namespace vok::editor {

namespace {

constexpr int HEIGHT = 36;
constexpr const char* BACKGROUND = "#252526";
const QString VERSION = QString::fromUtf8(vok::VOK_VERSION.data(), vok::VOK_VERSION.size());

// A widget with its outer space on the left and right, as the row packs it.
void add_spaced(QHBoxLayout& row, QWidget* widget, int left, int right) {
    row.addSpacing(left);
    row.addWidget(widget, 0, Qt::AlignVCenter);
    row.addSpacing(right);
}

}  // namespace

Toolbar::Toolbar(QWidget* parent) : QFrame(parent) {
    setFixedHeight(HEIGHT);
    paint_background(*this, BACKGROUND);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);

    add_spaced(*row, flat_label("VOK", "#569cd6", BACKGROUND, 12, true, this), 10, 2);
    add_spaced(*row, flat_label("v" + VERSION + " · 新手编程的航程", "#6a9955", BACKGROUND, 9,
                                false, this),
               0, 0);
    file_label = flat_label("未命名.okv", "#888888", BACKGROUND, 9, false, this);
    add_spaced(*row, file_label, 20, 0);
    row->addStretch(1);

    // Left to right as they show; the stop button sits beside Run and shows only while busy.
    quick_run_button = flat_button("🎬 一键运行", QUICK_RUN_BUTTON, true, this);
    run_button = flat_button("▶ 运行", RUN_BUTTON, true, this);
    stop_button = flat_button("■ 停止", STOP_BUTTON, true, this);
    save_button = flat_button("💾 保存", STANDARD_BUTTON, false, this);
    open_button = flat_button("📂 打开", STANDARD_BUTTON, false, this);
    check_update_button = flat_button("🔄 检查更新", STANDARD_BUTTON, false, this);
    changelog_button = flat_button("📜 更新日志", STANDARD_BUTTON, false, this);
    stop_button->setToolTip("停止正在运行的程序 (Ctrl+.)");

    add_spaced(*row, quick_run_button, 2, 4);
    add_spaced(*row, run_button, 2, 10);
    // Held in a box of its own, so that with nothing running the row keeps no trace of it.
    stop_holder_ = new QWidget(this);
    auto* holder_row = new QHBoxLayout(stop_holder_);
    holder_row->setContentsMargins(0, 0, 10, 0);
    holder_row->addWidget(stop_button);
    stop_holder_->hide();
    row->addWidget(stop_holder_, 0, Qt::AlignVCenter);
    add_spaced(*row, save_button, 2, 2);
    add_spaced(*row, open_button, 2, 2);
    add_spaced(*row, check_update_button, 2, 2);
    add_spaced(*row, changelog_button, 2, 2);
}

void Toolbar::show_stop(bool shown) { stop_holder_->setVisible(shown); }

}  // namespace vok::editor
