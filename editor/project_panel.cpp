/*
 * Builds a fixed-width side panel from three stacked parts: a header row, a tree that takes the
 * spare height, and a button beneath it. The constructor stores pointers to the tree and both
 * buttons in the panel but connects no signals and adds no items to the tree. Qt parents own the
 * widgets.
 */
#include "editor/project_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/style.h"
#include "stage/fonts.h"

namespace vok::editor {

namespace {

constexpr int WIDTH = 200;
constexpr const char* HEADER_BACKGROUND = "#252526";

// Besides returning the header, this fills in `refresh_button`, which stays null until it has run.
QWidget* make_header(ProjectPanel& panel) {
    auto* header = new QWidget(&panel);
    paint_background(*header, HEADER_BACKGROUND);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the label the spare width, which pushes the refresh button to the
    // right edge.
    row->addWidget(flat_label("  📁 项目", "#888888", HEADER_BACKGROUND, 9, false, header), 1);
    panel.refresh_button = flat_button("🔄", HEADER_BUTTON, false, header);
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(0, 2, 4, 2);
    spaced->addWidget(panel.refresh_button);
    row->addLayout(spaced);
    return header;
}

QTreeWidget* make_tree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setFont(stage::ui_font(9));
    tree->setStyleSheet(
        "QTreeView { background: #1e1e1e; color: #d4d4d4; border: none; }"
        "QTreeView::item { background: #1e1e1e; height: 22px; }"
        "QTreeView::item:selected { background: #094771; color: white; }");
    return tree;
}

}  // namespace

ProjectPanel::ProjectPanel(QWidget* parent) : QFrame(parent) {
    setFixedWidth(WIDTH);
    paint_background(*this, "#1e1e1e");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(make_header(*this));
    project_tree = make_tree(this);
    column->addWidget(project_tree, 1);
    choose_folder_button = flat_button("📂 选择项目文件夹", STANDARD_BUTTON, false, this);
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(4, 4, 4, 4);
    spaced->addWidget(choose_folder_button);
    column->addLayout(spaced);
    // Starts at the folder of the running executable; Qt knows it only once the application object
    // exists.
    project_root = QCoreApplication::applicationDirPath();
}

}  // namespace vok::editor
