// The output pane: what programs print, in their colours, and the workbench's own status lines.
#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/line_cut.h"
#include "ui/tone.h"

namespace vok::ui {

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

    explicit OutputPane(QWidget* parent = nullptr);

    // One of the workbench's own lines, cut when too long.
    void _log(const QString& text, Tone tone = Tone::plain);
    // One printed line, in its colour when a code 30..37 is given.
    void _append_output(const QString& text, std::optional<int> color);
    // Printed lines, in order (a run's live lines as they arrive), already cut.
    void append_printed(const std::vector<PrintedLine>& lines);

    // Empties the pane (a new run).
    void clear_pane();

    static QColor tone_color(Tone tone);
    // A printed line's colour: its code's, or the pane's own for none or another code.
    static QColor printed_color(std::optional<int> color);

  private:
    void insert_line(QTextCursor& cursor, const QString& text, const QColor& color);
    void scroll_to_end();

    bool blank_ = true;   // nothing written since the pane was made or cleared
    bool at_end_ = true;  // the pane shows its last line
};

}  // namespace vok::ui
