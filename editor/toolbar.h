// The row across the top: the name, the version line, the open file's name, and the buttons.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace vok::editor {

class Toolbar : public QFrame {
    Q_OBJECT
  public:
    explicit Toolbar(QWidget* parent = nullptr);

    // Shown only while a program or a click handler runs.
    void show_stop(bool shown);

    QLabel* file_label = nullptr;
    QPushButton* quick_run_button = nullptr;
    QPushButton* run_button = nullptr;
    QPushButton* stop_button = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* open_button = nullptr;
    QPushButton* check_update_button = nullptr;
    QPushButton* changelog_button = nullptr;

  private:
    QWidget* stop_holder_ = nullptr;
};

}  // namespace vok::editor
