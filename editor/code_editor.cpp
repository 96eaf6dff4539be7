#include "editor/code_editor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include "ui/fonts.h"
#include "ui/palette.h"

namespace vok::editor {

namespace {

constexpr double TAB_STOP_CM = 4.0;
constexpr double CM_PER_INCH = 2.54;
constexpr int GUTTER_PAD = 4;  // between a number and the gutter's edges

// A program's lines are separated by line feeds only: a soft line break (Shift+Enter, or one
// pasted in) would show one line where the run sees two.
QString plain_lines(QString text) {
    text.replace(QChar::LineSeparator, '\n');
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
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

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), gutter_(new Gutter(*this)) {
    using ui::palette::css;
    setFont(ui::ui_font(11));
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(true);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none;"
                                 " selection-background-color: %3; }")
                      .arg(css(ui::palette::WINDOW), css(ui::palette::TEXT),
                           css(ui::palette::EDITOR_SELECTION)));
    // One tab stop every 4 centimetres of the screen, not every 4 characters.
    setTabStopDistance(logicalDpiX() * TAB_STOP_CM / CM_PER_INCH);
    setViewportMargins(gutter_width(), 0, 0, 0);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::follow_scroll);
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
    const bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (line_break && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter breaks the line like Enter, never with a soft line break.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        QStringLiteral("\r"), event->isAutoRepeat(), event->count());
        return QPlainTextEdit::keyPressEvent(&plain);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodeEditor::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
    insertPlainText(plain_lines(source->text()));
}

}  // namespace vok::editor
