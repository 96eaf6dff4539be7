// The colouring of one line of a program: fixed statement prefixes at the line's start, seven
// whole words outside quotes, and whole lines the parser could not recognise. Pure functions of
// the line's text, so the rules are tested as a table and can run on any thread.
//
// A line's spans come out in tag order: where two spans cover a character, the later one gives
// the colour, as the tags' order says.
#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

namespace vok::editor {

// The colouring tags, in their order of precedence (a later tag wins).
enum class Tag : std::uint8_t {
    kw_entry,
    kw_bot,
    kw_item,
    kw_def,
    kw_print,
    kw_wait,
    kw_import,
    kw_move,
    kw_hide,
    kw_show,
    kw_ctrl,
    kw_str,
    kw_err,
};
inline constexpr int TAG_COUNT = 13;

struct Span {
    int start = 0;  // column in the line, from 0
    int length = 0;
    Tag tag = Tag::kw_entry;
    bool operator==(const Span&) const = default;
};
using Spans = std::vector<Span>;

// The spans of one line (without its line feed). An error line is red from its first column
// to its end and gets nothing else.
Spans line_spans(QStringView line, bool error_line);

// Moves a line's spans along an edit inside that line, as coloured text behaves between two
// colouring passes: text typed inside a span takes its colour, text typed at a span's edge or
// outside takes none, and removed text takes its colour with it.
void follow_edit(Spans& spans, int position, int removed, int added);

}  // namespace vok::editor
