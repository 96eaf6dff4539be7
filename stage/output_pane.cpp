#include "stage/output_pane.h"

#include <QHash>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "stage/fonts.h"

namespace vok::stage {

namespace {

constexpr int LINES_HIGH = 10;
const QColor PANE_TEXT("#d4d4d4");

const QHash<QString, QColor>& tag_colors() {
    static const QHash<QString, QColor> colors{
        {"error", QColor("#f44747")}, {"success", QColor("#6a9955")}, {"info", QColor("#888888")},
        {"c30", QColor("#c0c0c0")},   {"c31", QColor("#f44747")},     {"c32", QColor("#6a9955")},
        {"c33", QColor("#dcdcaa")},   {"c34", QColor("#569cd6")},     {"c35", QColor("#c586c0")},
        {"c36", QColor("#4ec9b0")},   {"c37", QColor("#c0c0c0")},
    };
    return colors;
}

QString tag_of(std::optional<int> color) {
    return color && *color != 0 ? QStringLiteral("c%1").arg(*color) : QString();
}

}  // namespace

OutputPane::OutputPane(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(ui_font(10));
    setFrameShape(QFrame::NoFrame);
    setMaximumBlockCount(LINES_KEPT);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setStyleSheet("QPlainTextEdit { background: #1a1a2e; color: #d4d4d4; border: none; }");
    const int margins = 2 * static_cast<int>(document()->documentMargin());
    setFixedHeight(fontMetrics().lineSpacing() * LINES_HIGH + margins);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor OutputPane::tag_color(const QString& tag) {
    return tag_colors().value(tag, PANE_TEXT);
}

void OutputPane::insert_line(QTextCursor& cursor, const QString& text, const QString& tag) {
    QTextCharFormat format;
    format.setForeground(tag_color(tag));
    // A pane that holds nothing yet has one empty line to write into; after that each line
    // starts a new one, so the pane never shows a trailing empty line.
    if (!blank_) cursor.insertBlock();
    cursor.insertText(text, format);
    blank_ = false;
}

void OutputPane::clear_pane() {
    clear();
    blank_ = true;
}

void OutputPane::_log(const QString& text, const QString& tag) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    insert_line(cursor, text, tag);
    scroll_to_end();
}

void OutputPane::_append_output(const QString& text, std::optional<int> color) {
    _log(text, tag_of(color));
}

void OutputPane::append_printed(const std::vector<PrintedLine>& lines) {
    if (lines.empty()) return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // Lines the pane would drop at once are not laid out at all.
    const auto kept = static_cast<std::size_t>(LINES_KEPT);
    const std::size_t first = lines.size() > kept ? lines.size() - kept : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        insert_line(cursor, lines[i].text, tag_of(lines[i].color));
    cursor.endEditBlock();
    scroll_to_end();
}

void OutputPane::scroll_to_end() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace vok::stage
