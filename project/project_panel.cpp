#include "project/project_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/style.h"

namespace vok::project {

namespace palette = ui::palette;

namespace {

constexpr int WIDTH = 200;

QTreeWidget* make_tree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setFont(ui::ui_font(9));
    using palette::css;
    tree->setStyleSheet(QStringLiteral("QTreeView { background: %1; color: %2; border: none; }"
                                       "QTreeView::item { background: %1; height: 22px; }"
                                       "QTreeView::item:selected { background: %3; color: %4; }")
                            .arg(css(palette::WINDOW), css(palette::TEXT),
                                 css(palette::TREE_SELECTION), css(palette::WHITE)));
    return tree;
}

}  // namespace

QWidget* ProjectPanel::make_header() {
    auto* header = new QWidget(this);
    ui::paint_background(*header, palette::BAR);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(ui::flat_label("  📁 项目", palette::MUTED, palette::BAR, 9, false, header), 1);
    refresh_button_ = ui::flat_button("🔄", palette::HEADER_BUTTON, false, header);
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(0, 2, 4, 2);
    spaced->addWidget(refresh_button_);
    row->addLayout(spaced);
    return header;
}

ProjectPanel::ProjectPanel(QWidget* parent) : QFrame(parent) {
    setFixedWidth(WIDTH);
    ui::paint_background(*this, palette::WINDOW);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(make_header());
    project_tree_ = make_tree(this);
    project_tree_->setObjectName("project_tree");
    column->addWidget(project_tree_, 1);
    choose_folder_button_ =
        ui::flat_button("📂 选择项目文件夹", palette::STANDARD_BUTTON, false, this);
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(4, 4, 4, 4);
    spaced->addWidget(choose_folder_button_);
    column->addLayout(spaced);
    project_root_ = QCoreApplication::applicationDirPath();
}

}  // namespace vok::project
