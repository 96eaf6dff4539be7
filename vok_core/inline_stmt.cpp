/*
 * Turns the text of one inline statement into a node, a message saying why it is not one, or
 * neither when the text is blank. _parse_inline_stmt strips comments, then tries the text as
 * statements joined by `#`, sending each piece back through itself. If that yields nothing,
 * parse_forms tries the statement forms on the whole text in a fixed order, and the first that
 * applies decides.
 */
#include "inline_stmt.h"

#include "comments.h"
#include "line_forms.h"
#include "messages.h"
#include "string_commands.h"
#include "text.h"

namespace vok {

namespace {

InlineResult from_row(RowResult r) {
    if (r.kind == RowResult::Kind::statement) return {std::move(r.node), std::nullopt};
    // Only the first message is kept, so a row that applies without being a statement must carry
    // at least one.
    return {nullptr, std::move(r.messages.front())};
}

// A `#`-joined text whose pieces all parse: one statement, or a MULTI of them.
std::optional<InlineResult> joined(std::string_view text, int line, bool sm_imported,
                                   const ImportedLibs& libs) {
    auto list = new_node_list();
    for (std::string_view piece : split_hashes(text)) {
        if (text::strip(piece).empty()) continue;
        InlineResult r = _parse_inline_stmt(piece, line, sm_imported, libs);
        // One piece without a node drops the whole split, its message included; the caller then
        // reads the text unsplit, so a `#` can still belong to a single statement.
        if (!r.node) return std::nullopt;
        list->push_back(std::move(r.node));
    }
    if (list->empty()) return std::nullopt;
    if (list->size() == 1) return InlineResult{list->front(), std::nullopt};
    return InlineResult{Node::make(StmtKind::MULTI, line, {{"body", Value(list)}}), std::nullopt};
}

InlineResult parse_forms(std::string_view s, int line) {
    if (NodePtr n = parse_print_concat(s, line)) return {n, std::nullopt};
    if (NodePtr n = parse_plain_print(s, line)) return {n, std::nullopt};
    for (auto form : {parse_count_loop, parse_until_loop, parse_if}) {
        RowResult r = form(s, line);
        if (r.applies()) return from_row(std::move(r));
    }
    if (s == "else" || s == "else:") return {Node::make(StmtKind::ELSE, line), std::nullopt};
    // The parsers above have declined the text by now; answering here keeps a malformed `if` or
    // `for` from reaching parse_assignment.
    if (s.starts_with("if ") || s.starts_with("if(")) return {nullptr, msg::inline_if_form(s)};
    if (s.starts_with("for ") || s.starts_with("for(")) return {nullptr, msg::inline_for_form(s)};
    RowResult assign = parse_assignment(s, line, /*split_concat=*/false);
    if (assign.applies()) return from_row(std::move(assign));
    if (NodePtr n = _parse_str_command(s, line)) return {n, std::nullopt};
    if (text::starts_with_cjk(s)) return {nullptr, msg::inline_chinese_name(s)};
    return {nullptr, msg::inline_unknown(s)};
}

}  // namespace

// `a##b` gives `a`, an empty piece and `b`; empty text gives one empty piece. The pieces are views
// into `text`, which must outlive them.
std::vector<std::string_view> split_hashes(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find('#', start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

InlineResult _parse_inline_stmt(std::string_view text, int line, bool sm_imported,
                                const ImportedLibs& imported_libs) {
    if (text::strip(text).empty()) return {};
    const std::string stripped_comments = _strip_inline_comments(text::strip(text));
    const std::string_view s = text::strip(stripped_comments);
    if (s.empty()) return {};
    if (s.find('#') != std::string_view::npos && !s.starts_with("/def/") &&
        !s.starts_with("def ")) {
        if (auto r = joined(s, line, sm_imported, imported_libs)) return std::move(*r);
    }
    return parse_forms(s, line);
}

}  // namespace vok
