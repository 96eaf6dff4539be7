// The parser frame: preparing the text, the entry line, comments and indentation, joined
// lines, the line-by-line dispatch and its unrecognised lines. The name checks that end the
// line stage, and the indentation and tree stages after it, are in block_tree.cpp.
#include "vok/parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

#include "libraries/library_registry.h"
#include "model/memory_meter.h"
#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/block_tree.h"
#include "parser/comments.h"
#include "parser/dispatch.h"
#include "parser/inline_stmt.h"
#include "parser/text_store.h"
#include "vok/host.h"

namespace vok {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Whether every byte is ASCII, read a word at a time: such a text is valid UTF-8 and holds no
// byte-order mark.
bool is_ascii(std::string_view text) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (word & HIGH_BITS) return false;
    }
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
    return true;
}

// The program's text without invalid UTF-8 and byte-order marks: `source` itself when it holds
// neither, as nearly every program does, else a mended copy kept in `mended`.
std::string_view clean_source(std::string_view source, std::string& mended) {
    if (is_ascii(source) || (text::is_valid_utf8(source) && source.find(BOM) == source.npos))
        return source;
    mended = text::to_valid_utf8(source);
    for (std::size_t at; (at = mended.find(BOM)) != std::string::npos;)
        mended.erase(at, BOM.size());
    return mended;
}

bool is_popup_mark(std::string_view line) {
    return line.find("{pop}") != std::string_view::npos && text::strip(line) == "{pop}";
}

// The lines of `text`, numbered from 1; `marks` tells whether any is a popup mark.
std::vector<SourceLine> split_lines(std::string_view text, std::size_t count, bool& marks) {
    std::vector<SourceLine> lines;
    lines.reserve(count);
    marks = false;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find('\n', start);
        const std::string_view line =
            text.substr(start, at == std::string_view::npos ? at : at - start);
        marks = marks || is_popup_mark(line);
        lines.push_back({line, static_cast<int>(lines.size()) + 1});
        if (at == std::string_view::npos) return lines;
        start = at + 1;
    }
}

// A `{pop}` line up to the next `{pop}` line becomes one line, kept in `merged`, before any
// line is read: a popup block is then read like a line of its own. An opener without a closer
// is a fault and leaves the lines after it as they are.
std::vector<SourceLine> merge_popup_blocks(const std::vector<SourceLine>& raw,
                                           std::deque<std::string>& merged,
                                           std::vector<Diagnostic>& unclosed) {
    std::vector<SourceLine> lines;
    lines.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const int number = raw[i].number;
        if (!is_popup_mark(raw[i].text)) {
            lines.push_back(raw[i]);
            continue;
        }
        std::size_t close = i + 1;
        while (close < raw.size() && !is_popup_mark(raw[close].text))
            ++close;
        if (close == raw.size()) {
            unclosed.push_back({number, msg::unclosed_popup()});
            lines.push_back({"", number});
            continue;
        }
        std::string inner;
        for (std::size_t k = i + 1; k < close; ++k) {
            if (k > i + 1) inner += '\n';
            inner += raw[k].text;
        }
        const std::string_view opener = raw[i].text;
        const std::string_view lead = opener.substr(0, opener.size() - text::lstrip(opener).size());
        merged.push_back(std::string(lead) + "{pop}" + std::string(text::strip(inner)) + "{pop}");
        lines.push_back({merged.back(), number});
        i = close;
    }
    return lines;
}

int indentation(std::string_view raw) {
    const std::string_view rest = text::lstrip(raw);
    return static_cast<int>(text::code_point_count(raw.substr(0, raw.size() - rest.size())));
}

// A line whose `#`-separated pieces all parse. A line with a piece that does not parse goes to
// the dispatch whole, so a `#` inside a quoted text still reads.
NodePtr parse_joined_line(std::string_view text, int line, const ParseState& state) {
    return parse_joined_pieces(text, line, state.flags.sm, state.imported_libs);
}

void read_line(std::size_t index, ParseState& state) {
    const SourceLine& source = state.lines[index];
    // Comments are cut from the line without its indentation, which holds neither quotes nor
    // comment marks: the same text as cutting them from the whole line.
    const std::string_view code = text::lstrip(source.text);
    std::string scratch;
    const std::string_view text = text::lstrip(strip_inline_comments(code, scratch));
    if (text.empty() || text.starts_with('#')) return;
    const int indent = static_cast<int>(
        text::code_point_count(source.text.substr(0, source.text.size() - code.size())));
    if (text.find('#') != std::string_view::npos) {
        if (NodePtr node = parse_joined_line(text, source.number, state)) {
            state.flat.push_back({indent, std::move(node), source.number});
            return;
        }
    }
    RowResult row = dispatch_line({text, index, source.number, indent}, state);
    switch (row.kind) {
        case RowResult::Kind::statement:
            state.flat.push_back({indent, std::move(row.node), source.number});
            break;
        case RowResult::Kind::fault:
            for (auto& message : row.messages)
                state.report(source.number, std::move(message));
            if (row.entry) state.flat.push_back({indent, nullptr, source.number});
            break;
        case RowResult::Kind::pass:
            state.flat.push_back({indent, nullptr, source.number});
            break;
    }
}

// A line whose patterns gave up at their limits is too long and too involved to read: saying
// so is the only true answer, where a "no match" would have named some other fault.
void parse_line(std::size_t index, ParseState& state) {
    try {
        read_line(index, state);
    } catch (const PatternTooComplex&) {
        const SourceLine& source = state.lines[index];
        state.report(source.number, std::string(msg::LINE_TOO_COMPLEX));
        state.flat.push_back({indentation(source.text), nullptr, source.number});
    }
}

// Lines no form recognised and no form reported a fault for.
void report_unrecognised(ParseState& state) {
    std::optional<std::map<int, std::size_t>> line_index;  // made only when a line needs it
    for (const LineEntry& entry : state.flat) {
        if (entry.node || state.reported.contains(entry.line)) continue;
        if (!line_index) {
            line_index.emplace();
            for (std::size_t i = 0; i < state.lines.size(); ++i)
                line_index->emplace(state.lines[i].number, i);
        }
        const std::string_view text = text::strip(state.lines[(*line_index)[entry.line]].text);
        const bool chinese =
            text::starts_with_cjk(text) || (text.starts_with('/') && text::contains_cjk(text));
        state.diagnostics.push_back(
            {entry.line, chinese ? msg::chinese_name(text) : msg::unknown_line(text)});
    }
}

bool interrupted(const std::atomic<bool>* flag) {
    return flag && flag->load(std::memory_order_relaxed);
}

ParseResult interrupted_parse() {
    return {nullptr, {{-1, std::string(msg::USER_INTERRUPT)}}, true};
}

// What a parse takes for each line that holds something, about: its place, its statement and
// the statement's fields. Blank lines cost little.
constexpr std::size_t BYTES_PER_LINE = 512;
constexpr std::size_t BYTES_PER_BLANK_LINE = 48;

// What parsing `source` will take, told before the work starts, so that a program far too long
// for the budget is refused at once rather than after filling the memory. `lines` is set to the
// number of line feeds.
std::size_t expected_bytes(std::string_view source, std::size_t& lines) {
    lines = 0;
    std::size_t blank = 0;
    for (std::size_t at = source.find('\n'); at != std::string_view::npos;
         at = source.find('\n', at + 1)) {
        ++lines;
        if (at + 1 < source.size() && (source[at + 1] == '\n' || source[at + 1] == '\r')) ++blank;
    }
    return 2 * source.size() + (lines - blank) * BYTES_PER_LINE + blank * BYTES_PER_BLANK_LINE;
}

ParseResult parse_source(std::string_view source, const ParseOptions& options) {
    // A library's parser running Python hears of the interrupt through its thread.
    const LibraryInterruptScope libraries(options.interrupt ? options.interrupt
                                                            : library_interrupt_flag());
    std::size_t line_feeds = 0;
    charge_memory(expected_bytes(source, line_feeds), Growth::program);
    const TextStoreScope field_texts;
    std::vector<Diagnostic> unclosed;
    ParseState state;
    state.options = &options;
    const std::string_view clean = clean_source(source, state.mended_source);
    if (interrupted(options.interrupt)) return interrupted_parse();
    bool popup_marks = false;
    state.lines = split_lines(clean, line_feeds + 1, popup_marks);
    if (popup_marks) state.lines = merge_popup_blocks(state.lines, state.merged, unclosed);
    state.flat.reserve(state.lines.size());
    if (text::strip(state.lines.front().text) != "/being/")
        return sorted_failure({{1, msg::missing_entry()}});

    for (std::size_t i = 1; i < state.lines.size(); ++i) {
        if (interrupted(options.interrupt)) return interrupted_parse();
        if (!state.skip_lines.contains(i)) parse_line(i, state);
    }

    NameTables names;
    report_unrecognised(state);
    // Nothing reads the lines after this: their array goes back now, for the name tables and
    // the tree to take its memory, instead of lasting to the end with the rest of the state.
    std::vector<SourceLine>().swap(state.lines);
    check_names(state.flat, names, state.diagnostics);
    NameTables targets;
    check_hide_show_targets(state.flat, names, state.diagnostics, &targets);
    // The tree stage reads only the targets: the full tables go back before the tree is made,
    // for it to take their memory.
    names = std::move(targets);
    if (interrupted(options.interrupt)) return interrupted_parse();
    state.diagnostics.insert(state.diagnostics.end(), unclosed.begin(), unclosed.end());
    if (!state.diagnostics.empty()) return sorted_failure(std::move(state.diagnostics));
    ParseResult program = build_program(state.flat, names);
    return interrupted(options.interrupt) ? interrupted_parse() : program;
}

}  // namespace

// A program too long for memory is a diagnostic like any other. A parse outside a run has a
// budget of its own.
ParseResult parse(std::string_view source, const ParseOptions& options) {
    std::optional<MemoryMeter> own_meter;
    std::optional<MemoryScope> metered;
    if (!active_memory_meter()) metered.emplace(own_meter.emplace(DEFAULT_MEMORY_BUDGET));
    try {
        return parse_source(source, options);
    } catch (const MemoryExhausted& over) {
        return {nullptr, {{-1, msg::out_of_memory(over.grew, active_memory_meter()->budget())}}};
    } catch (const std::bad_alloc&) {
        return {nullptr, {{-1, std::string(msg::MACHINE_OUT_OF_MEMORY)}}};
    }
}

}  // namespace vok
