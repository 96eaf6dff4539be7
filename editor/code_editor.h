// The code editor: a plain-text editor with the line numbers painted in a gutter at its left,
// as Qt's own code-editor example draws them, so numbers and text always scroll together. Its
// keys drive colouring and completion: each key release restarts a short timer for each, so a
// burst of typing leads to one pass of either once it stops.
#pragma once

#include <QPlainTextEdit>

class QTimer;

namespace vok::editor {

class Colouring;
class Completion;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    // The gutter is this many digits wide.
    static constexpr int GUTTER_DIGITS = 4;
    // How long after the last key release colouring and completion run.
    static constexpr int COLOUR_DELAY_MS = 300;
    static constexpr int SUGGEST_DELAY_MS = 120;
    // A wheel notch.
    static constexpr int WHEEL_STEP = 120;

    explicit CodeEditor(QWidget* parent = nullptr);

    // The whole text, lines joined by line feeds, without a line end after the last line.
    QString code() const { return toPlainText(); }
    // Replaces the text (a fresh undo history) and colours it at once.
    void set_code(const QString& text);
    // The open program's folder: its lib/ holds the libraries the program imports.
    void set_program_folder(const QString& folder);

    // One colouring pass now.
    void _highlight_code();
    // The pending colouring and completion passes.
    QTimer* _hl_after() const { return hl_after_; }
    QTimer* _cp_after() const { return cp_after_; }
    Colouring* colouring() const { return colouring_; }
    Completion* completion() const { return completion_; }

    int gutter_width() const;
    QWidget* gutter() const { return gutter_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    friend class Gutter;
    void paint_gutter(QPaintEvent* event);
    void follow_scroll(const QRect& rect, int dy);
    void _on_key(const QKeyEvent& event);
    void _on_mousewheel(QWheelEvent& event);
    void _insert_tab();
    bool _on_enter(QKeyEvent& event);
    QTimer* single_shot(int delay_ms);

    QWidget* gutter_;
    QTimer* hl_after_;
    QTimer* cp_after_;
    Colouring* colouring_;
    Completion* completion_;
};

}  // namespace vok::editor
