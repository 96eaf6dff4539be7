// The project panel at the left: a header with a refresh button, the tree of the project's
// program files, and the button that chooses the project folder. It holds the project folder and
// the pin list, and rebuilds the tree from disk on a worker whenever asked.
#pragma once

#include <QFrame>
#include <QString>

#include "project/pin_list.h"

class QPushButton;

namespace vok::project {

class ProjectTree;
class TreeScanner;
struct ProjectScan;

class ProjectPanel : public QFrame {
    Q_OBJECT
  public:
    // The pins are read from `pin_file` at once; the project folder starts as the application
    // folder, and the tree stays empty until the first refresh.
    explicit ProjectPanel(const QString& pin_file, QWidget* parent = nullptr);

    ProjectTree* project_tree() const { return project_tree_; }
    QPushButton* refresh_button() const { return refresh_button_; }
    QPushButton* choose_folder_button() const { return choose_folder_button_; }

    // The folder the tree shows.
    const QString& project_root() const { return project_root_; }
    // Shows `folder` from the next refresh on.
    void set_project_root(const QString& folder);

    PinList& pins() { return pins_; }
    // The pin entry of `path` under the current project folder.
    QString pin_entry_of(const QString& path) const;

    // Rebuilds the tree from disk; `refreshed` follows once the new rows are shown.
    void _refresh_project();
    // Asks for a project folder and shows it.
    void _choose_project_dir();

  signals:
    void refreshed();

  private:
    QWidget* make_header();
    void show_scan(const ProjectScan& scan);

    ProjectTree* project_tree_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    QPushButton* choose_folder_button_ = nullptr;
    TreeScanner* scanner_ = nullptr;
    QString project_root_;
    PinList pins_;
};

}  // namespace vok::project
