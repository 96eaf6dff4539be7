// The "发现新版本" window: the offered version, the running one, the change notes, and the
// choice between updating now and later. Closing it by its frame, or Escape, is "稍后提醒".
#pragma once

#include <QDialog>

#include "update/update_document.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vok::update {

class UpdateAvailableWindow : public QDialog {
    Q_OBJECT
  public:
    UpdateAvailableWindow(const UpdateDocument& document, QWidget* owner);

    QLabel* heading() const { return heading_; }
    QLabel* current_version() const { return current_; }
    QPlainTextEdit* notes() const { return notes_; }
    QPushButton* update_button() const { return update_; }
    QPushButton* later_button() const { return later_; }

  signals:
    // "立即更新": the window is closing; `setup_url` is the document's, empty when absent.
    void update_requested(const QString& setup_url);

  private:
    QWidget* make_buttons();

    QLabel* heading_;
    QLabel* current_;
    QPlainTextEdit* notes_;
    QPushButton* update_ = nullptr;
    QPushButton* later_ = nullptr;
};

}  // namespace vok::update
