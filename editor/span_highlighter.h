// Paints each line's colouring spans, kept with the line itself, through the editor's own
// formatting layer: colours never enter the text, so a pass neither changes the document nor
// touches its undo history. Between two passes a line's spans move along with its edits.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextBlockUserData>
#include <QTextCharFormat>
#include <array>
#include <span>

#include "editor/colour_rules.h"

namespace vok::editor {

// A line's spans and the text they were worked out for.
struct BlockSpans : QTextBlockUserData {
    Spans spans;
    QString text;
};

class SpanHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit SpanHighlighter(QTextDocument* document);

    // Gives `block` these spans, to be painted at its next repaint (rehighlightBlock); false,
    // and nothing done, when it has them already.
    bool set_spans(QTextBlock& block, std::span<const Span> spans);
    static const Spans& spans_of(const QTextBlock& block);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    std::array<QTextCharFormat, TAG_COUNT> formats_;
    // Code without a tag: the editor's own colour is the insertion cursor's, white.
    QTextCharFormat plain_;
};

}  // namespace vok::editor
