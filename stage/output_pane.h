// The output pane: what programs print, in their colours, and the workbench's own status lines.
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string_view>
#include <vector>

namespace vok::stage {

struct PrintedLine {
    QString text;
    std::optional<int> color;  // 30..37, or none
};

class OutputPane : public QPlainTextEdit {
    Q_OBJECT
  public:
    // The pane keeps this many lines, dropping the oldest, as a terminal's scroll-back does: a
    // program printing in an endless loop would otherwise fill the memory and stall the window.
    static constexpr int LINES_KEPT = 10000;
    // A longer line is cut there, with a note of its length: laying out one line of millions
    // of characters would freeze the window, and nobody reads past the first screenfuls.
    static constexpr qsizetype LINE_CHARS_SHOWN = 10000;

    // A line as the pane shows it, cut when too long. Any thread (workers cut their lines
    // before they are converted whole).
    static QString shown_line(std::string_view utf8);
    static QString shown_line(const QString& text);

    explicit OutputPane(QWidget* parent = nullptr);

    // One status line in a named style: "error", "success", "info" or "c30".."c37"; no tag or
    // an unknown one shows in the pane's own colour.
    void _log(const QString& text, const QString& tag = {});
    // One printed line: tag "c" + the colour code when a non-zero code is given.
    void _append_output(const QString& text, std::optional<int> color);
    // Several printed lines at once, in order (a run's live lines as they arrive).
    void append_printed(const std::vector<PrintedLine>& lines);

    // Empties the pane (a new run).
    void clear_pane();

    // The colour of a named style, or the pane's own colour for no style.
    static QColor tag_color(const QString& tag);

  private:
    void insert_line(QTextCursor& cursor, const QString& text, const QString& tag);
    void scroll_to_end();

    bool blank_ = true;   // nothing written since the pane was made or cleared
    bool at_end_ = true;  // the pane shows its last line
};

}  // namespace vok::stage
