#include "project/project_tree.h"

#include <QElapsedTimer>

#include "ui/fonts.h"
#include "ui/palette.h"

namespace vok::project {

namespace {

namespace palette = ui::palette;

constexpr int PATH_ROLE = Qt::UserRole;

QString row_text(const ScanRow& row) {
    switch (row.kind) {
        case RowKind::folder:
            return QStringLiteral("📁 ") + row.name;
        case RowKind::pinned_file:
            return QStringLiteral("📌 ") + row.name;
        case RowKind::file:
            break;
    }
    return QStringLiteral("📄 ") + row.name;
}

}  // namespace

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setFont(ui::ui_font(9));
    setUniformRowHeights(true);
    using palette::css;
    setStyleSheet(QStringLiteral("QTreeView { background: %1; color: %2; border: none; }"
                                 "QTreeView::item { background: %1; height: 22px; }"
                                 "QTreeView::item:selected { background: %3; color: %4; }")
                      .arg(css(palette::WINDOW), css(palette::TEXT), css(palette::TREE_SELECTION),
                           css(palette::WHITE)));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ProjectTree::on_menu_request);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const QString path = path_of(item); !path.isEmpty()) emit file_opened(path);
    });
}

QString ProjectTree::path_of(const QTreeWidgetItem* item) {
    return item ? item->data(0, PATH_ROLE).toString() : QString();
}

void ProjectTree::show_scan(const ProjectScan& scan) {
    QElapsedTimer clock;
    clock.start();
    setUpdatesEnabled(false);
    clear();
    if (!scan.root_found) {
        addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("(未选择项目文件夹)")}));
    } else {
        std::vector<QTreeWidgetItem*> made;
        made.reserve(scan.rows.size());
        QList<QTreeWidgetItem*> top;
        for (const ScanRow& row : scan.rows) {
            auto* item = new QTreeWidgetItem(QStringList{row_text(row)});
            if (row.kind != RowKind::folder) item->setData(0, PATH_ROLE, row.path);
            // The parent is not in the view yet, so adding to it costs the view nothing.
            if (row.parent < 0)
                top.append(item);
            else
                made[static_cast<std::size_t>(row.parent)]->addChild(item);
            made.push_back(item);
        }
        addTopLevelItems(top);
    }
    setUpdatesEnabled(true);
    last_fill_ms_ = clock.elapsed();
}

void ProjectTree::on_menu_request(const QPoint& at) {
    QTreeWidgetItem* item = itemAt(at);
    const QString path = path_of(item);
    if (path.isEmpty()) return;  // empty space, a folder or the placeholder: no menu
    setCurrentItem(item);
    emit file_menu_requested(path, viewport()->mapToGlobal(at));
}

}  // namespace vok::project
