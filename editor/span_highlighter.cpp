#include "editor/span_highlighter.h"

#include <QTextBlock>
#include <algorithm>

#include "ui/palette.h"

namespace vok::editor {

namespace {

// Where an edit turned `before` into `after`: the longest common start and end.
struct Edit {
    int position;
    int removed;
    int added;
};

Edit edit_between(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {int(head), int(before.size() - head - tail), int(after.size() - head - tail)};
}

}  // namespace

SpanHighlighter::SpanHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    for (int tag = 0; tag < TAG_COUNT; ++tag)
        formats_[tag].setForeground(QColor(ui::palette::CODE_TAGS[tag]));
    plain_.setForeground(QColor(ui::palette::TEXT));
}

const Spans& SpanHighlighter::spans_of(const QTextBlock& block) {
    static const Spans none;
    const auto* data = static_cast<const BlockSpans*>(block.userData());
    return data ? data->spans : none;
}

bool SpanHighlighter::set_spans(QTextBlock& block, std::span<const Span> spans) {
    auto* data = static_cast<BlockSpans*>(block.userData());
    if (!data) {
        if (spans.empty()) return false;
        data = new BlockSpans;
        block.setUserData(data);
    } else if (std::ranges::equal(data->spans, spans)) {
        return false;
    }
    data->spans.assign(spans.begin(), spans.end());
    data->text = block.text();
    return true;
}

void SpanHighlighter::highlightBlock(const QString& text) {
    setFormat(0, int(text.size()), plain_);
    auto* data = static_cast<BlockSpans*>(currentBlockUserData());
    if (!data) return;
    if (data->text != text) {
        const Edit edit = edit_between(data->text, text);
        follow_edit(data->spans, edit.position, edit.removed, edit.added);
        data->text = text;
    }
    // In tag order, so a later tag's colour wins where two spans meet.
    for (const Span& span : data->spans) {
        const int end = std::min(span.start + span.length, int(text.size()));
        if (end > span.start) setFormat(span.start, end - span.start, formats_[int(span.tag)]);
    }
}

}  // namespace vok::editor
