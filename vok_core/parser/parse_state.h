// What one parse keeps while it walks the program's lines.
//
// The parser works line by line: each line is tried against an ordered table of line forms
// (`dispatch.h`), and the first form that applies decides it. A form answers with a statement,
// with a fault (one or more messages), or passes the line on. Everything here belongs to one
// call of `parse`; nothing survives it.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vok/diagnostic.h"
#include "vok/node.h"

namespace vok {

struct LibraryEntry;  // a registered statement library
struct ParseOptions;  // what the host asked of this parse
// The libraries a program imported, in the order of their import lines.
using ImportedLibs = std::vector<std::pair<std::string, std::shared_ptr<const LibraryEntry>>>;

// One line of the program after popup blocks were merged.
struct SourceLine {
    std::string_view text;  // raw, with its indentation; into ParseState's texts
    int number;             // the source line it starts on
};

// The text the stages after the line loop look a statement up by: the name of an assignment,
// a button or an item, the target of a hide, a show or a touch line. Null for other statements
// and where that field holds no text; the stages then read the statement.
const std::string* key_text(const Node* node, StmtKind kind);

// A line that produced a statement or a diagnostic.
struct LineEntry {
    LineEntry(int indent, NodePtr node, int line)
        : node(std::move(node)),
          indent(indent),
          line(line),
          kind(this->node ? this->node->kind() : StmtKind::library),
          key(key_text(this->node.get(), kind)) {}

    NodePtr node;  // null for a faulty or unrecognised line
    int indent;
    int line;
    // The statement's kind and key text, read once while the statement is at hand: the stages
    // after the line loop walk the entries several times and mostly need only these, where
    // reading the statement again, long after it was made, would wait on memory each time.
    StmtKind kind;
    const std::string* key;  // into the statement's own field, which it holds
};

struct ImportFlags {
    bool sm = false;
    bool botlight = false;
    bool pop = false;
    bool bm = false;
    bool vokif = false;
    bool vokkey = false;
};

struct ParseState {
    std::string mended_source;       // the program's text mended, when it needed mending
    std::deque<std::string> merged;  // the texts of merged popup blocks, which `lines` point to
    std::vector<SourceLine> lines;   // into the text given to `parse`, its mended copy or `merged`
    std::vector<LineEntry> flat;
    std::vector<Diagnostic> diagnostics;
    std::set<int> reported;
    std::set<std::size_t> skip_lines;  // indices into `lines` taken by a function body
    ImportFlags flags;
    ImportedLibs imported_libs;                       // each library once, however often imported
    std::set<std::string, std::less<>> missing_libs;  // searched for in vain by this parse
    const ParseOptions* options = nullptr;            // the host's, or null for none

    void report(int line, std::string message) {
        diagnostics.push_back({line, std::move(message)});
        reported.insert(line);
    }
};

// The line a form is asked about.
struct LineInput {
    std::string_view text;  // comment-stripped and trimmed
    std::size_t index;      // into ParseState::lines
    int number;             // source line number
    int indent;
};

// A form's answer.
struct RowResult {
    enum class Kind { pass, statement, fault };
    Kind kind = Kind::pass;
    NodePtr node;
    std::vector<std::string> messages;
    bool entry = true;  // whether a faulty line still gets a line entry

    static RowResult pass() { return {}; }
    static RowResult ok(NodePtr node) { return {Kind::statement, std::move(node), {}, true}; }
    static RowResult fault(std::string message, bool entry = true) {
        return {Kind::fault, nullptr, {std::move(message)}, entry};
    }
    bool applies() const { return kind != Kind::pass; }
};

}  // namespace vok
