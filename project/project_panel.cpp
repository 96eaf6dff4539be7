#include "project/project_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "project/app_folder.h"
#include "project/project_tree.h"
#include "project/tree_scanner.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "ui/style.h"

namespace vok::project {

namespace palette = ui::palette;

namespace {

constexpr int WIDTH = 200;

}  // namespace

QWidget* ProjectPanel::make_header() {
    auto* header = new QWidget(this);
    ui::paint_background(*header, palette::BAR);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(ui::flat_label("  📁 项目", palette::MUTED, palette::BAR, 9, false, header), 1);
    refresh_button_ = ui::flat_button("🔄", palette::HEADER_BUTTON, false, header);
    refresh_button_->setObjectName("refresh_button");
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(0, 2, 4, 2);
    spaced->addWidget(refresh_button_);
    row->addLayout(spaced);
    return header;
}

ProjectPanel::ProjectPanel(const QString& pin_file, QWidget* parent)
    : QFrame(parent), pins_(pin_file) {
    setFixedWidth(WIDTH);
    ui::paint_background(*this, palette::WINDOW);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(make_header());
    project_tree_ = new ProjectTree(this);
    project_tree_->setObjectName("project_tree");
    column->addWidget(project_tree_, 1);
    choose_folder_button_ =
        ui::flat_button("📂 选择项目文件夹", palette::STANDARD_BUTTON, false, this);
    choose_folder_button_->setObjectName("choose_folder_button");
    auto* spaced = new QVBoxLayout;
    spaced->setContentsMargins(4, 4, 4, 4);
    spaced->addWidget(choose_folder_button_);
    column->addLayout(spaced);

    scanner_ = new TreeScanner(this);
    connect(scanner_, &TreeScanner::scanned, this, &ProjectPanel::show_scan);
    connect(refresh_button_, &QPushButton::clicked, this, &ProjectPanel::_refresh_project);
    connect(choose_folder_button_, &QPushButton::clicked, this, &ProjectPanel::_choose_project_dir);

    pins_._load_pinned();
    set_project_root(application_folder());
}

void ProjectPanel::set_project_root(const QString& folder) {
    // Whole and clean, so that every file's pin entry is read the same way.
    project_root_ =
        folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString ProjectPanel::pin_entry_of(const QString& path) const {
    return pin_entry(project_root_, path);
}

void ProjectPanel::_refresh_project() {
    scanner_->start(project_root_, pins_.entries());
}

void ProjectPanel::_choose_project_dir() {
    const auto folder = ui::dialogs().existing_folder(window(), "选择项目文件夹", project_root_);
    if (!folder) return;
    set_project_root(*folder);
    _refresh_project();
}

void ProjectPanel::show_scan(const ProjectScan& scan) {
    project_tree_->show_scan(scan);
    emit refreshed();
}

}  // namespace vok::project
