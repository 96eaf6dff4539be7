// The "更新日志" window: the language core's version history, newest first, under a header
// line.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace vok::update {

// The window's text: the header line, 58 hyphens, then every version's line, each line ended
// by a line feed.
QString changelog_text();

class ChangelogWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ChangelogWindow(QWidget* owner);

    // Raises the window; a moment later the keyboard focus goes into it.
    void present();

    QLabel* heading() const { return heading_; }
    QPlainTextEdit* text() const { return text_; }
    QTimer* focus_timer() const { return focus_timer_; }

  private:
    QLabel* heading_;
    QPlainTextEdit* text_;
    QTimer* focus_timer_;
};

}  // namespace vok::update
