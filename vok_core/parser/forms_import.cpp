/*
 * Reads import lines and the lines that depend on them, with the parse state as the link between
 * the two. An import sets a flag or appends to `imported_libs`; the random and xym rows check
 * there before accepting a line. Library statements go through `_try_lib_parse`, which may answer
 * with a statement, an error or neither. The fallback rows for `bm/` and `import` test a prefix
 * and build no node.
 */
#include "parser/forms_import.h"

#include "libraries/library_registry.h"
#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "vok/model.h"
#include "vok/parser.h"

namespace vok {

namespace {

// The host's folders for user libraries, searched before the usual places.
std::span<const std::filesystem::path> library_folders(const ParseState& state) {
    // Without options the span is empty, so no extra folder is searched.
    if (!state.options) return {};
    return state.options->library_folders;
}

bool imported(const ImportedLibs& libs, std::string_view name) {
    for (const auto& lib : libs)
        if (lib.first == name) return true;
    return false;
}

// The built-in import names: the flag each sets and the statement each gives.
struct BuiltInImport {
    std::string_view name;
    // A pointer to member lets one loop set whichever flag the matching row names.
    bool ImportFlags::*flag;
    StmtKind kind;
};
constexpr BuiltInImport BUILT_IN_IMPORTS[] = {
    {"sm", &ImportFlags::sm, StmtKind::IMPORT_SM},
    {"slowmove", &ImportFlags::sm, StmtKind::IMPORT_SM},
    {"botlight", &ImportFlags::botlight, StmtKind::IMPORT_BOTLIGHT},
    {"pop", &ImportFlags::pop, StmtKind::IMPORT_POP},
    {"bm", &ImportFlags::bm, StmtKind::IMPORT_BM},
    {"vok-if", &ImportFlags::vokif, StmtKind::IMPORT_VOKIF},
    {"vok-key", &ImportFlags::vokkey, StmtKind::IMPORT_VOKKEY},
};

}  // namespace

RowResult parse_random_line(const LineInput& in, ParseState& state) {
    // Bounds are kept as text, digits and names alike: `x = bm/1/n` stores `1` and `n`, and their
    // order is not checked here.
    static const Regex re("^(" VOK_NAME_PATTERN ")\\s*=\\s*bm\\s*/\\s*(\\d+|" VOK_NAME_PATTERN
                          ")\\s*/\\s*(\\d+|" VOK_NAME_PATTERN ")\\s*$");
    Match m;
    if (in.text.find("bm") == std::string_view::npos || !re.match(in.text, m))
        return RowResult::pass();
    if (!state.flags.bm) return RowResult::fault(msg::random_needs_import());
    return RowResult::ok(
        Node::make(StmtKind::BM_RAND, in.number,
                   {{"name", Value(m[1])}, {"lo", Value(m[2])}, {"hi", Value(m[3])}}));
}

RowResult parse_random_hint_line(const LineInput& in, ParseState&) {
    // Cannot take a line from parse_random_line, whose form starts with a name and `=`.
    if (!in.text.starts_with("bm/")) return RowResult::pass();
    return RowResult::fault(msg::random_form());
}

RowResult parse_xym_line(const LineInput& in, ParseState& state) {
    if (!in.text.starts_with("/xym/")) return RowResult::pass();
    if (!imported(state.imported_libs, "xym")) return RowResult::fault(msg::xym_needs_import());
    LibClaim claim = _try_lib_parse(in.text, in.number, state.flags.sm, state.imported_libs);
    if (claim.statement) return RowResult::ok(std::move(claim.statement));
    // When the library neither claims the line nor explains itself, the general form message
    // stands in for its error.
    return RowResult::fault(msg::xym_rejected(claim.error.value_or(std::string(msg::XYM_FORM))));
}

RowResult parse_import_line(const LineInput& in, ParseState& state) {
    static const Regex re("^import\\s+([A-Za-z_][A-Za-z0-9_-]*)\\s*$", Regex::ignore_case);
    Match m;
    if (in.text.empty() || (in.text[0] != 'i' && in.text[0] != 'I') || !re.match(in.text, m))
        return RowResult::pass();
    // Lowercased before both the table and the library lookup, so `import BM` equals `import bm`
    // and a library has one key however it is typed.
    const std::string name = text::ascii_lower(m[1]);
    for (const BuiltInImport& built_in : BUILT_IN_IMPORTS) {
        if (built_in.name != name) continue;
        state.flags.*built_in.flag = true;
        return RowResult::ok(Node::make(built_in.kind, in.number));
    }
    // A library is searched for once per parse: the search runs the import system.
    if (state.missing_libs.contains(name) || !load_lib(name, library_folders(state))) {
        state.missing_libs.insert(name);
        return RowResult::fault(msg::library_not_found(in.text, name));
    }
    // A repeated import still gives a node but adds no second entry, so the library keeps the
    // place of its first import.
    if (!imported(state.imported_libs, name)) state.imported_libs.emplace_back(name, get_lib(name));
    return RowResult::ok(Node::make(StmtKind::IMPORT_LIB, in.number, {{"lib_name", Value(name)}}));
}

RowResult parse_bad_import_line(const LineInput& in, ParseState&) {
    // Six letters are all that is tested, so `import sm` and even `importance = 3` would fault
    // here; the rows that read such lines must come before this one. The size check keeps the
    // indexing and the cut within the text.
    if (in.text.size() < 6 || (in.text[0] != 'i' && in.text[0] != 'I') ||
        text::ascii_lower(in.text.substr(0, 6)) != "import")
        return RowResult::pass();
    if (in.text.find("//") != std::string_view::npos)
        return RowResult::fault(msg::import_with_old_comment(in.text));
    return RowResult::fault(msg::unknown_import(in.text));
}

RowResult parse_library_line(const LineInput& in, ParseState& state) {
    if (state.imported_libs.empty()) return RowResult::pass();
    LibClaim claim = _try_lib_parse(in.text, in.number, state.flags.sm, state.imported_libs);
    if (claim.statement) return RowResult::ok(std::move(claim.statement));
    // An error means a library recognised the line but refused it, so it ends as a fault; with
    // neither answer the line passes.
    if (claim.error) return RowResult::fault(msg::library_message(in.text, *claim.error));
    return RowResult::pass();
}

}  // namespace vok
