// The code editor: a plain-text editor with the line numbers painted in a gutter at its left,
// as Qt's own code-editor example draws them, so numbers and text always scroll together.
// Colouring and completion attach to it.
#pragma once

#include <QPlainTextEdit>

namespace vok::editor {

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    // The gutter is this many digits wide.
    static constexpr int GUTTER_DIGITS = 4;

    explicit CodeEditor(QWidget* parent = nullptr);

    // The whole text, lines joined by line feeds, without a line end after the last line.
    QString code() const { return toPlainText(); }
    int gutter_width() const;
    QWidget* gutter() const { return gutter_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    friend class Gutter;
    void paint_gutter(QPaintEvent* event);
    void follow_scroll(const QRect& rect, int dy);

    QWidget* gutter_;
};

}  // namespace vok::editor
