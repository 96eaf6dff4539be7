#include "editor/code_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "editor/colouring.h"
#include "editor/completion.h"
#include "editor/suggest_popup.h"
#include "ui/fonts.h"
#include "ui/palette.h"

namespace vok::editor {

namespace {

constexpr double TAB_STOP_CM = 4.0;
constexpr double CM_PER_INCH = 2.54;
constexpr int GUTTER_PAD = 4;  // between a number and the gutter's edges
const QString TAB_SPACES = QStringLiteral("    ");

// A program's lines are separated by line feeds only: a soft line break (Shift+Enter, or one
// pasted in) would show one line where the run sees two.
QString plain_lines(QString text) {
    text.replace(QChar::LineSeparator, '\n');
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

// Keys whose release refreshes the completion list: letters, digits and the slash.
bool completes(const QKeyEvent& event) {
    if (event.modifiers() & Qt::KeypadModifier) return false;
    const int key = event.key();
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           key == Qt::Key_Slash;
}

}  // namespace

class Gutter : public QWidget {
  public:
    explicit Gutter(CodeEditor& editor) : QWidget(&editor), editor_(editor) {
        setCursor(Qt::ArrowCursor);
    }
    QSize sizeHint() const override { return {editor_.gutter_width(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_.paint_gutter(event); }

  private:
    CodeEditor& editor_;
};

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      gutter_(new Gutter(*this)),
      hl_after_(single_shot(COLOUR_DELAY_MS)),
      cp_after_(single_shot(SUGGEST_DELAY_MS)),
      colouring_(new Colouring(*document(), this)),
      completion_(new Completion(*this)) {
    using ui::palette::css;
    setFont(ui::ui_font(11));
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(true);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none;"
                                 " selection-background-color: %3; }")
                      .arg(css(ui::palette::WINDOW), css(ui::palette::EDITOR_CURSOR),
                           css(ui::palette::EDITOR_SELECTION)));
    // One tab stop every 4 centimetres of the screen, not every 4 characters.
    setTabStopDistance(logicalDpiX() * TAB_STOP_CM / CM_PER_INCH);
    setViewportMargins(gutter_width(), 0, 0, 0);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::follow_scroll);
    connect(hl_after_, &QTimer::timeout, this, &CodeEditor::_highlight_code);
    connect(cp_after_, &QTimer::timeout, completion_, &Completion::_maybe_suggest);
    connect(completion_, &Completion::accepted, this, &CodeEditor::_highlight_code);
}

QTimer* CodeEditor::single_shot(int delay_ms) {
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(delay_ms);
    return timer;
}

void CodeEditor::set_code(const QString& text) {
    setPlainText(text);
    _highlight_code();
}

void CodeEditor::set_program_folder(const QString& folder) {
    colouring_->set_library_folder(folder);
}

void CodeEditor::_highlight_code() {
    hl_after_->stop();
    colouring_->pass();
}

int CodeEditor::gutter_width() const {
    return fontMetrics().horizontalAdvance(QLatin1Char('0')) * GUTTER_DIGITS + 2 * GUTTER_PAD;
}

void CodeEditor::follow_scroll(const QRect& rect, int dy) {
    if (dy != 0) {
        gutter_->scroll(0, dy);
    } else {
        gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    }
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    gutter_->setGeometry(QRect(inside.left(), inside.top(), gutter_width(), inside.height()));
}

void CodeEditor::paint_gutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), QColor(ui::palette::BAR));
    painter.setPen(QColor(ui::palette::GUTTER_TEXT));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int line_height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(GUTTER_PAD, top, gutter_->width() - 2 * GUTTER_PAD, line_height,
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Tab:
            return _insert_tab();
        case Qt::Key_Up:
        case Qt::Key_Down:
            // While the list is shown the arrows move through it, and the cursor stays put.
            if (!completion_->shown()) break;
            if (event->key() == Qt::Key_Up) return completion_->_on_arrow_up();
            return completion_->_on_arrow_down();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (_on_enter(*event)) return;
            break;
        case Qt::Key_Escape:
            // Closes the list and goes on: the window's own Escape still sees it.
            completion_->_close_suggest();
            break;
        default:
            break;
    }
    const bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (line_break && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter breaks the line like Enter, never with a soft line break.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        QStringLiteral("\r"), event->isAutoRepeat(), event->count());
        return QPlainTextEdit::keyPressEvent(&plain);
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool CodeEditor::_on_enter(QKeyEvent& event) {
    if (!completion_->shown()) return false;
    completion_->_accept_suggest();
    event.accept();
    return true;
}

void CodeEditor::_insert_tab() {
    if (completion_->shown()) return completion_->_accept_suggest();
    insertPlainText(TAB_SPACES);
}

void CodeEditor::keyReleaseEvent(QKeyEvent* event) {
    _on_key(*event);
    QPlainTextEdit::keyReleaseEvent(event);
}

void CodeEditor::_on_key(const QKeyEvent& event) {
    // The gutter and the line count follow the text by themselves; the passes wait for a pause.
    hl_after_->start();
    if (completes(event)) {
        cp_after_->start();
        return;
    }
    // Closing leaves a pending completion pass alone: it may show the list again.
    if (event.key() != Qt::Key_Up && event.key() != Qt::Key_Down) completion_->_close_suggest();
}

void CodeEditor::wheelEvent(QWheelEvent* event) {
    _on_mousewheel(*event);
}

void CodeEditor::_on_mousewheel(QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    // A sideways wheel or touchpad swipe scrolls long lines as usual.
    if (delta.y() == 0 && delta.x() != 0) return QPlainTextEdit::wheelEvent(&event);
    // Whole notches only, cut towards zero: a notch up shows one line more above.
    const int lines = -(delta.y() / WHEEL_STEP);
    if (lines != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
    event.accept();
}

void CodeEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) completion_->_close_suggest();
    QPlainTextEdit::mousePressEvent(event);
}

void CodeEditor::focusOutEvent(QFocusEvent* event) {
    // The list is a window of its own: left open it would float over whatever has the focus
    // now. A platform that makes the list the active window when it opens, whatever the list
    // asks, is no reason to close it.
    const QWidget* list = completion_->_suggest();
    if (!list || QApplication::activeWindow() != list) completion_->_close_suggest();
    QPlainTextEdit::focusOutEvent(event);
}

void CodeEditor::hideEvent(QHideEvent* event) {
    completion_->_close_suggest();
    QPlainTextEdit::hideEvent(event);
}

void CodeEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
    insertPlainText(plain_lines(source->text()));
}

}  // namespace vok::editor
