// The project panel at the left: a header with a refresh button, the tree of the project's
// program files, and the button that chooses the project folder.
#pragma once

#include <QFrame>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace vok::project {

class ProjectPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ProjectPanel(QWidget* parent = nullptr);

    QTreeWidget* project_tree() const { return project_tree_; }
    QPushButton* refresh_button() const { return refresh_button_; }
    QPushButton* choose_folder_button() const { return choose_folder_button_; }
    // The folder the tree shows.
    const QString& project_root() const { return project_root_; }

  private:
    QWidget* make_header();
    QTreeWidget* project_tree_ = nullptr;
    QPushButton* refresh_button_ = nullptr;
    QPushButton* choose_folder_button_ = nullptr;
    QString project_root_;
};

}  // namespace vok::project
