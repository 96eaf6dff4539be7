// The middle column: the code editor with its line-number gutter and scroll bar, and below it
// the output pane.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

class QScrollBar;

namespace vok::stage {
class OutputPane;
}

namespace vok::editor {

class EditorColumn : public QWidget {
    Q_OBJECT
  public:
    explicit EditorColumn(QWidget* parent = nullptr);

    // The editor's whole text, without a line end after its last line.
    QString code() const;
    void set_code(const QString& text);

    // Renumbers the gutter; the count reaches the status bar through `line_count_changed`.
    void update_line_numbers();

    QPlainTextEdit* line_numbers = nullptr;
    QPlainTextEdit* editor = nullptr;
    QScrollBar* scroll_bar = nullptr;
    stage::OutputPane* output = nullptr;

  signals:
    void line_count_changed(int lines);

  private:
    void link_scrolling();
    int numbered_ = 0;  // lines the gutter shows
};

}  // namespace vok::editor
