#include "ui/output_pane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/fonts.h"
#include "ui/palette.h"

namespace vok::ui {

namespace {

constexpr int LINES_HIGH = 10;

QString cut_long(const QString& text) {
    if (static_cast<std::size_t>(text.size()) <= LINE_CHARS_SHOWN) return text;
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(
        shown_line(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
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
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; }")
                      .arg(palette::css(palette::OUTPUT), palette::css(palette::TEXT)));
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

QColor OutputPane::tone_color(Tone tone) {
    switch (tone) {
        case Tone::info: return QColor(palette::LINE_INFO);
        case Tone::success: return QColor(palette::LINE_SUCCESS);
        case Tone::error: return QColor(palette::LINE_ERROR);
        case Tone::plain: break;
    }
    return QColor(palette::TEXT);
}

QColor OutputPane::printed_color(std::optional<int> color) {
    if (!color || *color < 30 || *color > 37) return QColor(palette::TEXT);
    return QColor(palette::PRINTED[*color - 30]);
}

void OutputPane::insert_line(QTextCursor& cursor, const QString& text, const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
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

void OutputPane::_log(const QString& text, Tone tone) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    insert_line(cursor, cut_long(text), tone_color(tone));
    scroll_to_end();
}

void OutputPane::_append_output(const QString& text, std::optional<int> color) {
    append_printed({PrintedLine{cut_long(text), color}});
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
        insert_line(cursor, lines[i].text, printed_color(lines[i].color));
    cursor.endEditBlock();
    scroll_to_end();
}

void OutputPane::scroll_to_end() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
    at_end_ = true;
}

}  // namespace vok::ui
