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

QString too_long_note(qsizetype chars) {
    return QStringLiteral("…（这一行太长了，共 %1 个字，这里只显示前 %2 个）")
        .arg(chars)
        .arg(OutputPane::LINE_CHARS_SHOWN);
}

bool continues_a_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

QString OutputPane::shown_line(std::string_view utf8) {
    // A line of no more bytes than the limit has no more characters either.
    if (utf8.size() <= static_cast<std::size_t>(LINE_CHARS_SHOWN)) return QString::fromUtf8(utf8);
    qsizetype chars = 0;
    std::size_t cut = utf8.size();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (continues_a_character(utf8[i])) continue;
        if (chars == LINE_CHARS_SHOWN) cut = i;
        ++chars;
    }
    if (chars <= LINE_CHARS_SHOWN) return QString::fromUtf8(utf8);
    return QString::fromUtf8(utf8.substr(0, cut)) + too_long_note(chars);
}

QString OutputPane::shown_line(const QString& text) {
    if (text.size() <= LINE_CHARS_SHOWN) return text;
    const QByteArray utf8 = text.toUtf8();
    return shown_line(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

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
    // A long wrapped line is laid out after it is added, which lengthens the scroll range
    // once more: a pane that was showing its end keeps showing it.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { at_end_ = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (at_end_) bar->setValue(maximum);
    });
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
    insert_line(cursor, shown_line(text), tag);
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
    at_end_ = true;
}

}  // namespace vok::stage
