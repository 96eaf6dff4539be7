#include "parser/inline_stmt.h"

#include <array>

#include "libraries/library_registry.h"
#include "model/messages.h"
#include "model/text.h"
#include "parser/comments.h"
#include "parser/forms_device.h"
#include "parser/forms_flow.h"
#include "parser/forms_function.h"
#include "parser/forms_print.h"
#include "parser/forms_stage.h"
#include "parser/forms_string.h"
#include "parser/leads.h"

namespace vok {

namespace {

// Needs a row that applies: a pass would reach front() on an empty list. An inline result has room
// for one message, so a fault keeps its first, and the row's `entry` flag is dropped.
InlineResult from_row(RowResult r) {
    if (r.kind == RowResult::Kind::statement) return {std::move(r.node), std::nullopt};
    return {nullptr, std::move(r.messages.front())};
}

// A `#`-joined text whose pieces all parse: one statement, or a MULTI of them.
std::optional<InlineResult> joined(std::string_view text, int line, bool sm_imported,
                                   const ImportedLibs& libs) {
    NodePtr node = parse_joined_pieces(text, line, sm_imported, libs);
    if (!node) return std::nullopt;
    return InlineResult{std::move(node), std::nullopt};
}

struct InlineContext {
    int line;
    bool sm_imported;
    const ImportedLibs& libs;
};

// One inline form: nothing when the text is not its own.
using InlineForm = std::optional<InlineResult> (*)(std::string_view s, const InlineContext& at);

// A null node means "not this form" and becomes an empty optional, so the walk in parse_forms goes
// on.
std::optional<InlineResult> statement(NodePtr node) {
    if (!node) return std::nullopt;
    return InlineResult{std::move(node), std::nullopt};
}
std::optional<InlineResult> fault(std::string message) {
    return InlineResult{nullptr, std::move(message)};
}
std::optional<InlineResult> row(RowResult r) {
    if (!r.applies()) return std::nullopt;
    return from_row(std::move(r));
}

std::optional<InlineResult> print_concat(std::string_view s, const InlineContext& at) {
    return statement(parse_print_concat(s, at.line));
}
std::optional<InlineResult> plain_print(std::string_view s, const InlineContext& at) {
    return statement(parse_plain_print(s, at.line));
}
std::optional<InlineResult> pause(std::string_view s, const InlineContext& at) {
    return statement(parse_wait(s, at.line));
}
std::optional<InlineResult> loop(std::string_view s, const InlineContext& at) {
    // A fault from the counted loop is an answer too, so parse_until_loop sees only texts the
    // counted loop passed.
    if (auto r = row(parse_count_loop(s, at.line))) return r;
    return row(parse_until_loop(s, at.line));
}
std::optional<InlineResult> if_head(std::string_view s, const InlineContext& at) {
    return row(parse_if(s, at.line));
}
// Inside a body the colon of `else` may be left out.
std::optional<InlineResult> else_word(std::string_view s, const InlineContext& at) {
    if (s != "else" && s != "else:") return std::nullopt;
    return statement(Node::make(StmtKind::ELSE, at.line));
}
std::optional<InlineResult> faulty_if(std::string_view s, const InlineContext&) {
    // Reached only after if_head passed the text, since the table puts that form first; moved
    // ahead of it, this would turn well-formed branch heads into faults. faulty_for depends on
    // loop in the same way.
    if (!s.starts_with("if ") && !s.starts_with("if(")) return std::nullopt;
    return fault(msg::inline_if_form(s));
}
std::optional<InlineResult> faulty_for(std::string_view s, const InlineContext&) {
    if (!s.starts_with("for ") && !s.starts_with("for(")) return std::nullopt;
    return fault(msg::inline_for_form(s));
}

// A claimed stage line: its statement, or the message `words` gives for its fault.
template <class Words>
std::optional<InlineResult> claimed(Claim c, Words words) {
    if (!c.claimed()) return std::nullopt;
    // A claim holding a node counts as a statement whatever its fault says; `words` runs only when
    // there is no node.
    if (c.node) return statement(std::move(c.node));
    return fault(words(c.fault));
}
std::optional<InlineResult> sm_glide(std::string_view s, const InlineContext& at) {
    return claimed(parse_sm_glide(s, at.line, at.sm_imported), [s](FormFault f) {
        return f == FormFault::needs_import ? msg::inline_sm_glide_needs_import()
                                            : msg::sm_glide_form(s);
    });
}
std::optional<InlineResult> slash_sm_glide(std::string_view s, const InlineContext& at) {
    return claimed(parse_slash_sm_glide(s, at.line, at.sm_imported), [s](FormFault f) {
        return f == FormFault::needs_import ? msg::inline_slash_sm_glide_needs_import()
                                            : msg::slash_sm_glide_form(s);
    });
}
std::optional<InlineResult> slash_m(std::string_view s, const InlineContext& at) {
    return claimed(parse_slash_m(s, at.line), [s](FormFault) { return msg::slash_m_form(s); });
}
// A faulty hide is left to the later forms.
std::optional<InlineResult> hide(std::string_view s, const InlineContext& at) {
    // Only the node is taken, so a fault looks like a pass here.
    return statement(parse_hide(s, at.line).node);
}
std::optional<InlineResult> show(std::string_view s, const InlineContext& at) {
    return claimed(parse_show(s, at.line), [s](FormFault f) {
        return f == FormFault::lower_case_marker ? msg::show_lower_case_marker(s)
                                                 : msg::show_form(s);
    });
}
std::optional<InlineResult> input(std::string_view s, const InlineContext& at) {
    return statement(parse_input(s, at.line));
}
// Inside a body the key statements need no import.
std::optional<InlineResult> keys(std::string_view s, const InlineContext& at) {
    if (NodePtr n = parse_open_key(s, at.line)) return statement(std::move(n));
    if (NodePtr n = parse_die_key(s, at.line)) return statement(std::move(n));
    return statement(parse_key_read(s, at.line));
}
// Values are not split into joined parts here.
std::optional<InlineResult> assignment(std::string_view s, const InlineContext& at) {
    return row(parse_assignment(s, at.line, /*split_concat=*/false));
}
std::optional<InlineResult> call(std::string_view s, const InlineContext& at) {
    // Past this prefix test the text is settled: each listed outcome of parse_call is a statement
    // or a fault, so later forms do not see it.
    if (!s.starts_with("def ")) return std::nullopt;
    CallForm c = parse_call(s, at.line);
    switch (c.fault) {
        case CallForm::Fault::none:
            return statement(std::move(c.node));
        case CallForm::Fault::form:
            return fault(msg::inline_call_form());
        case CallForm::Fault::arguments:
            return fault(msg::inline_call_arguments());
    }
    return std::nullopt;
}
// A library's message is the whole diagnostic text here, without titles.
std::optional<InlineResult> library_statement(std::string_view s, const InlineContext& at) {
    if (at.libs.empty()) return std::nullopt;
    LibClaim claim = _try_lib_parse(s, at.line, at.sm_imported, at.libs);
    // The statement is looked at before the error, so it wins if a claim carries both; a claim
    // with neither passes the text on.
    if (claim.statement) return statement(std::move(claim.statement));
    if (claim.error) return fault(std::move(*claim.error));
    return std::nullopt;
}
std::optional<InlineResult> string_command(std::string_view s, const InlineContext& at) {
    return statement(_parse_str_command(s, at.line));
}
std::optional<InlineResult> chinese(std::string_view s, const InlineContext&) {
    if (!text::starts_with_cjk(s)) return std::nullopt;
    return fault(msg::inline_chinese_name(s));
}

struct InlineRow {
    InlineForm form;
    Leads leads;  // the form passes every text that starts with another byte
};

// The lead bytes of the characters `starts_with_cjk` knows (U+4E00..U+9FA5).
constexpr Leads CJK_LEAD = leads("\xE4\xE5\xE6\xE7\xE8\xE9");

// The inline forms in the order of the language. Differences from the top level are on
// purpose: no popup, button, touch, import, definition or random-number forms, and the key
// forms need no import.
constexpr auto INLINE_FORMS = std::to_array<InlineRow>({
    {print_concat, leads("p")},   {plain_print, leads("p")}, {pause, leads("wW")},
    {loop, leads("f")},           {if_head, leads("i")},     {else_word, leads("e")},
    {faulty_if, leads("i")},      {faulty_for, leads("f")},  {sm_glide, leads("s")},
    {slash_sm_glide, leads("/")}, {slash_m, leads("/")},     {hide, leads("/")},
    {show, leads("/")},           {input, NAME_LEAD},        {keys, NAME_LEAD},
    {assignment, NAME_LEAD},      {call, leads("d")},        {library_statement, ANY_LEAD},
    {string_command, leads("/")}, {chinese, CJK_LEAD},
});

constexpr LeadTable<INLINE_FORMS.size()> INLINE_BY_LEAD(INLINE_FORMS, &InlineRow::leads);

// `explain`: whether a text no form reads gets its message, which only a reader of the
// message needs.
InlineResult parse_forms(std::string_view s, const InlineContext& at, bool explain) {
    for (RowSet rows = INLINE_BY_LEAD.rows_for(s); rows;)
        if (auto r = INLINE_FORMS[take_first_row(rows)].form(s, at)) return std::move(*r);
    if (!explain) return {};
    return {nullptr, msg::inline_unknown(s)};
}

}  // namespace

NodePtr parse_joined_pieces(std::string_view text, int line, bool sm_imported,
                            const ImportedLibs& imported_libs) {
    NodeList pieces;  // a list of its own only when there are two or more
    for (std::string_view piece : HashPieces(text)) {
        if (text::strip(piece).empty()) continue;
        InlineResult r =
            parse_inline_piece(piece, line, sm_imported, imported_libs, /*explain=*/false);
        if (!r.node) return nullptr;
        pieces.push_back(std::move(r.node));
    }
    if (pieces.empty()) return nullptr;
    if (pieces.size() == 1) return std::move(pieces.front());
    return Node::make(StmtKind::MULTI, line,
                      {{"body", Value(std::make_shared<NodeList>(std::move(pieces)))}});
}

InlineResult parse_inline_piece(std::string_view text, int line, bool sm_imported,
                                const ImportedLibs& imported_libs, bool explain) {
    if (text::strip(text).empty()) return {};
    std::string scratch;
    const std::string_view s = text::strip(strip_inline_comments(text::strip(text), scratch));
    if (s.empty()) return {};
    if (s.find('#') != std::string_view::npos && !s.starts_with("/def/") &&
        !s.starts_with("def ")) {
        if (auto r = joined(s, line, sm_imported, imported_libs)) return std::move(*r);
    }
    return parse_forms(s, {line, sm_imported, imported_libs}, explain);
}

InlineResult _parse_inline_stmt(std::string_view text, int line, bool sm_imported,
                                const ImportedLibs& imported_libs) {
    return parse_inline_piece(text, line, sm_imported, imported_libs, /*explain=*/true);
}

}  // namespace vok
