// The row across the top: the name, the version line, the open file's name, and the buttons
// that show the window's actions.
#pragma once

#include <QFrame>

#include "app/actions.h"

class QLabel;

namespace vok::app {

class Toolbar : public QFrame {
    Q_OBJECT
  public:
    Toolbar(const Actions& actions, QWidget* parent = nullptr);

    // The open program's file name ("未命名.okv" for an unsaved text).
    void set_file_name(const QString& name);
    QLabel* file_label() const { return file_label_; }

  private:
    QLabel* file_label_ = nullptr;
};

}  // namespace vok::app
