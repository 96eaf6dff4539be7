// The part of a colouring pass that runs on a worker thread: the parse that finds the lines it
// cannot recognise, and every line's spans. A parse may load a statement library whose top
// level takes seconds, so the interface thread never waits on this; the job is owned by
// whoever holds it (the worker and the pass that started it share it), never by a widget.
#pragma once

#include <QString>
#include <atomic>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "editor/colour_rules.h"

namespace vok {
struct Diagnostic;
}

namespace vok::editor {

// Every line's spans, one after another.
class SpanTable {
  public:
    void add_line(const Spans& spans);
    int line_count() const { return int(first_.size()) - 1; }
    std::span<const Span> line(int index) const {
        return std::span(spans_).subspan(first_[index], first_[index + 1] - first_[index]);
    }

  private:
    std::vector<Span> spans_;
    std::vector<std::size_t> first_{0};  // line k's spans are [first_[k], first_[k + 1])
};

struct ColourJob {
    QString text;  // the editor's text, lines joined by line feeds
    QString library_folder;
    std::atomic<bool> interrupt{false};  // set when a newer pass or the editor's end makes it moot
};

// The lines (1-based) whose diagnostic says the parser could not recognise something there:
// error[k] for line k, error[0] unused.
std::vector<bool> error_lines(const std::vector<Diagnostic>& diagnostics, int line_count);

// The spans of a whole text, given its error lines.
SpanTable colour_lines(const QString& text, const std::vector<bool>& error_line);

// Parses and colours the job's text; null when the job was interrupted. Never throws: a parse
// that fails leaves no error lines.
std::shared_ptr<const SpanTable> colour_program(const ColourJob& job);

}  // namespace vok::editor
