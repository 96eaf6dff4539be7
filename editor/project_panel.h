// The project panel at the left: a header with a refresh button, the tree of the project's
// program files, and the button that chooses the project folder.
#pragma once

#include <QFrame>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace vok::editor {

class ProjectPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ProjectPanel(QWidget* parent = nullptr);

    QTreeWidget* project_tree = nullptr;
    QPushButton* refresh_button = nullptr;
    QPushButton* choose_folder_button = nullptr;
    QString project_root;  // the folder the tree shows
};

}  // namespace vok::editor
