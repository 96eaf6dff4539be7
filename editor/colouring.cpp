#include "editor/colouring.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <vector>

#include "editor/colour_pass.h"
#include "editor/span_highlighter.h"
#include "run/ui_post.h"
#include "run/workers.h"

namespace vok::editor {

namespace {

constexpr std::size_t WHOLE_REPAINT_SHARE = 8;

bool blank(const QString& text) {
    for (QChar c : text) {
        if (!c.isSpace()) return false;
    }
    return true;
}

}  // namespace

Colouring::Colouring(QTextDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    connect(&document_, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Repainting a line reports a change of its formats, not of its text.
        if (!applying_ && (removed > 0 || added > 0)) ++revision_;
    });
    highlighter_ = new SpanHighlighter(&document_);
    highlighter_->setParent(this);
}

Colouring::~Colouring() {
    if (running_) running_->interrupt = true;
}

void Colouring::set_library_folder(const QString& folder) {
    if (folder == library_folder_) return;
    library_folder_ = folder;
    // Another folder may hold other libraries, which may read the same lines differently.
    parsed_text_.clear();
    parsed_.reset();
    // A parse for the old folder is moot: the text is parsed again once it is back.
    if (running_) {
        running_->interrupt = true;
        pass_waiting_ = true;
    }
}

void Colouring::pass() {
    const QString text = document_.toPlainText();
    if (blank(text)) return;
    if (parsed_ && text == parsed_text_) {
        if (running_) running_->interrupt = true;
        apply(*parsed_);
        return;
    }
    if (running_) {
        // Its answer serves if it is for this very text; otherwise it is moot.
        if (running_->text != text) running_->interrupt = true;
        pass_waiting_ = true;
        return;
    }
    start_parse(text);
}

void Colouring::start_parse(const QString& text) {
    auto job = std::make_shared<ColourJob>();
    job->text = text;
    job->library_folder = library_folder_;
    const quint64 revision = revision_;
    const QPointer<QObject> target(this);
    // The worker holds the job and the result, never this object: the editor may be gone by
    // the time a library's top level ends.
    const bool started = run::workers::start([job, revision, target] {
        std::shared_ptr<const SpanTable> table = colour_program(*job);
        run::post_to_ui(target, [job, revision, target, table = std::move(table)]() mutable {
            if (auto* self = qobject_cast<Colouring*>(target.data()))
                self->finish(job, revision, std::move(table));
        });
    });
    if (started) running_ = std::move(job);
}

void Colouring::finish(const std::shared_ptr<ColourJob>& job, quint64 revision,
                       std::shared_ptr<const SpanTable> table) {
    if (job == running_) running_.reset();
    if (table && job->library_folder == library_folder_) {
        parsed_text_ = job->text;
        parsed_ = table;
        if (revision == revision_) apply(*table);
    }
    if (pass_waiting_ && !running_) {
        pass_waiting_ = false;
        pass();
    }
}

void Colouring::apply(const SpanTable& table) {
    applying_ = true;
    std::vector<QTextBlock> changed;
    int line = 0;
    for (QTextBlock block = document_.begin(); block.isValid() && line < table.line_count();
         block = block.next(), ++line) {
        if (highlighter_->set_spans(block, table.line(line))) changed.push_back(block);
    }
    // One repaint of everything costs about as much as repainting an eighth of the lines one by
    // one (a program's first pass changes most of them).
    if (changed.size() * WHOLE_REPAINT_SHARE > std::size_t(document_.blockCount())) {
        highlighter_->rehighlight();
    } else {
        for (const QTextBlock& block : changed)
            highlighter_->rehighlightBlock(block);
    }
    applying_ = false;
    emit applied(int(changed.size()));
}

}  // namespace vok::editor
