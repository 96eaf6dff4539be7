// The tree view of the project's program files. It shows a scan's rows in one go: the items
// are built apart from the view and handed to it together, with painting held back, so that a
// folder of thousands of files takes one model update instead of one per row. File rows carry
// their file's full path; folder rows and the placeholder carry none.
#pragma once

#include <QTreeWidget>

#include "project/project_scan.h"

namespace vok::project {

class ProjectTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ProjectTree(QWidget* parent = nullptr);

    // The full path a row carries; empty for folder rows and the placeholder.
    static QString path_of(const QTreeWidgetItem* item);

    // Replaces every row with the scan's, or with "(未选择项目文件夹)" when its folder was
    // not found.
    void show_scan(const ProjectScan& scan);

    // How long the last show_scan held the interface thread, in milliseconds.
    qint64 last_fill_ms() const { return last_fill_ms_; }

  signals:
    // A file row was double-clicked.
    void file_opened(const QString& path);
    // A file row was right-clicked (it is now selected); `at` is the pointer on the screen.
    void file_menu_requested(const QString& path, const QPoint& at);

  private:
    void on_menu_request(const QPoint& at);

    qint64 last_fill_ms_ = 0;
};

}  // namespace vok::project
