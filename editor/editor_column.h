// The middle column: the code editor with its line numbers and scroll bar, and below it the
// output pane.
#pragma once

#include <QWidget>

namespace vok::ui {
class OutputPane;
}

namespace vok::editor {

class CodeEditor;

class EditorColumn : public QWidget {
    Q_OBJECT
  public:
    explicit EditorColumn(QWidget* parent = nullptr);

    // The editor's whole text, without a line end after its last line.
    QString code() const;
    // Replaces the text and colours it at once.
    void set_code(const QString& text);
    // The open program's folder, searched first for the libraries its imports name.
    void set_program_folder(const QString& folder);

    CodeEditor* editor() const { return editor_; }
    ui::OutputPane* output() const { return output_; }

  signals:
    // The editor now holds `lines` lines (the status bar shows the count).
    void line_count_changed(int lines);

  private:
    CodeEditor* editor_;
    ui::OutputPane* output_;
};

}  // namespace vok::editor
