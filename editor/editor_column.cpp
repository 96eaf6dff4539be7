/*
 * Builds a column with a code editor, a line-number gutter and a separate scroll bar in one row,
 * and an output pane below. The gutter is a second text widget that must follow the editor:
 * scrolling reaches it through link_scrolling, and changes in the block count through
 * update_line_numbers, which also reports the count by signal.
 */
#include "editor/editor_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/style.h"
#include "stage/fonts.h"
#include "stage/output_pane.h"

namespace vok::editor {

namespace {

constexpr const char* LABEL_BACKGROUND = "#252526";
// On a 96 dpi screen this makes a tab stop of about 151 pixels (96 * 4 / 2.54).
constexpr double TAB_STOP_CM = 4.0;
constexpr double CM_PER_INCH = 2.54;
constexpr int GUTTER_DIGITS = 4;

QPlainTextEdit* make_gutter(QWidget* parent) {
    auto* gutter = new QPlainTextEdit(parent);
    gutter->setFont(stage::ui_font(11));
    gutter->setReadOnly(true);
    gutter->setFocusPolicy(Qt::NoFocus);
    gutter->setTextInteractionFlags(Qt::NoTextInteraction);
    gutter->setFrameShape(QFrame::NoFrame);
    gutter->setLineWrapMode(QPlainTextEdit::NoWrap);
    gutter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gutter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gutter->setStyleSheet("QPlainTextEdit { background: #252526; color: #555555; border: none; }");
    const int margins = 2 * static_cast<int>(gutter->document()->documentMargin());
    // Sized for four digits plus the document margin on both sides: with 8-pixel digits and a
    // margin of 4 that is 40 pixels.
    gutter->setFixedWidth(gutter->fontMetrics().horizontalAdvance('0') * GUTTER_DIGITS + margins);
    gutter->viewport()->setCursor(Qt::ArrowCursor);
    return gutter;
}

QPlainTextEdit* make_editor(QWidget* parent) {
    auto* editor = new QPlainTextEdit(parent);
    editor->setFont(stage::ui_font(11));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setUndoRedoEnabled(true);
    // Hidden but still live: its range and value drive the separate bar and the gutter.
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setStyleSheet("QPlainTextEdit { background: #1e1e1e; color: #d4d4d4; border: none;"
                          " selection-background-color: #264f78; }");
    // One tab stop every 4 centimetres of the screen, not every 4 characters.
    editor->setTabStopDistance(editor->logicalDpiX() * TAB_STOP_CM / CM_PER_INCH);
    return editor;
}

}  // namespace

EditorColumn::EditorColumn(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(flat_label("   代码编辑器", "#888888", LABEL_BACKGROUND, 9, false, this));

    auto* container = new QWidget(this);
    paint_background(*container, "#1e1e1e");
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    line_numbers = make_gutter(container);
    editor = make_editor(container);
    scroll_bar = new QScrollBar(Qt::Vertical, container);
    row->addWidget(line_numbers);
    row->addWidget(editor, 1);
    row->addWidget(scroll_bar);
    column->addWidget(container, 1);

    column->addWidget(flat_label("  📋 输出", "#888888", LABEL_BACKGROUND, 9, false, this));
    output = new stage::OutputPane(this);
    column->addWidget(output);

    link_scrolling();
    connect(editor, &QPlainTextEdit::blockCountChanged, this, [this] { update_line_numbers(); });
}

// The editor's hidden bar and the visible one set each other. This settles because a QScrollBar
// emits valueChanged only when its value really changes.
void EditorColumn::link_scrolling() {
    QScrollBar* own = editor->verticalScrollBar();
    connect(own, &QScrollBar::rangeChanged, scroll_bar, [this, own](int low, int high) {
        scroll_bar->setRange(low, high);
        // Copied along with the range, so the handle's length matches the visible share of the
        // text.
        scroll_bar->setPageStep(own->pageStep());
    });
    connect(own, &QScrollBar::valueChanged, this, [this](int value) {
        scroll_bar->setValue(value);
        line_numbers->verticalScrollBar()->setValue(value);
    });
    connect(scroll_bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

QString EditorColumn::code() const { return editor->toPlainText(); }

void EditorColumn::set_code(const QString& text) {
    editor->setPlainText(text);
    // Called directly because blockCountChanged stays silent when the new text has as many lines
    // as the old.
    update_line_numbers();
}

void EditorColumn::update_line_numbers() {
    const int count = editor->blockCount();
    if (count != numbered_) {
        QStringList numbers;
        numbers.reserve(count);
        for (int n = 1; n <= count; ++n) numbers << QString::number(n);
        // Three blocks give "1\n2\n3": with no trailing newline the gutter has exactly as many
        // blocks as the editor.
        line_numbers->setPlainText(numbers.join('\n'));
        numbered_ = count;
    }
    // Replacing the gutter's text moves it back to the top, so the editor's position is applied
    // again.
    line_numbers->verticalScrollBar()->setValue(editor->verticalScrollBar()->value());
    emit line_count_changed(count);
}

}  // namespace vok::editor
