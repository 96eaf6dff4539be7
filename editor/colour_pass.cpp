#include "editor/colour_pass.h"

#include "vok/diagnostic.h"
#include "vok/parser.h"

namespace vok::editor {

namespace {

// What the parser says, in some words, about a line it could not make out.
constexpr std::string_view NOT_RECOGNISED = "无法识别";

struct Parsed {
    std::vector<Diagnostic> errors;
    bool interrupted = false;
};

Parsed parse_for_errors(const ColourJob& job) {
    ParseOptions options;
    if (!job.library_folder.isEmpty())
        options.library_folders.emplace_back(job.library_folder.toStdU16String());
    options.interrupt = &job.interrupt;
    try {
        ParseResult result = parse(job.text.toStdString(), options);
        return {std::move(result.errors), result.interrupted};
    } catch (...) {
        return {};  // a parse that fails marks no line
    }
}

}  // namespace

void SpanTable::add_line(const Spans& spans) {
    spans_.insert(spans_.end(), spans.begin(), spans.end());
    first_.push_back(spans_.size());
}

std::vector<bool> error_lines(const std::vector<Diagnostic>& diagnostics, int line_count) {
    std::vector<bool> error(std::size_t(line_count) + 1, false);
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.line <= 0 || diagnostic.line > line_count) continue;
        if (diagnostic.message.find(NOT_RECOGNISED) != std::string::npos)
            error[std::size_t(diagnostic.line)] = true;
    }
    return error;
}

SpanTable colour_lines(const QString& text, const std::vector<bool>& error_line) {
    SpanTable table;
    qsizetype start = 0;
    for (int line = 1;; ++line) {
        const qsizetype end = text.indexOf(u'\n', start);
        const QStringView piece = QStringView(text).mid(start, end < 0 ? -1 : end - start);
        const bool error = std::size_t(line) < error_line.size() && error_line[std::size_t(line)];
        table.add_line(line_spans(piece, error));
        if (end < 0) break;
        start = end + 1;
    }
    return table;
}

std::shared_ptr<const SpanTable> colour_program(const ColourJob& job) {
    try {
        const Parsed parsed = parse_for_errors(job);
        if (parsed.interrupted || job.interrupt.load()) return nullptr;
        const int line_count = int(job.text.count(u'\n')) + 1;
        auto table = std::make_shared<SpanTable>(
            colour_lines(job.text, error_lines(parsed.errors, line_count)));
        if (job.interrupt.load()) return nullptr;
        return table;
    } catch (...) {
        return nullptr;  // out of memory: this pass colours nothing
    }
}

}  // namespace vok::editor
