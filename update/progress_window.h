// The download's progress window: a moving bar until the installer's size is known, then the
// percentage received. Closing it does not stop the download.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace vok::update {

class ProgressWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ProgressWindow(QWidget* owner);

    // The size is known: the bar counts from 0 to 100.
    void show_size_known();
    void show_percent(int percent);

    QProgressBar* bar() const { return bar_; }
    QLabel* status() const { return status_; }

  private:
    QProgressBar* bar_;
    QLabel* status_;
};

}  // namespace vok::update
