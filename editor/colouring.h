// Colouring passes over the editor's whole text, run from the interface thread without ever
// waiting there: the parse (which may load a statement library) and the spans are worked out on
// a worker, and the result comes back through the event queue. A result is used only if the
// text is still the one it was worked out for. The last result is kept, so the same text is
// never parsed twice, and only lines whose spans changed are repainted, so a pass over a long
// program costs the interface thread little after the first.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QTextDocument;

namespace vok::editor {

class SpanHighlighter;
class SpanTable;
struct ColourJob;

class Colouring : public QObject {
    Q_OBJECT
  public:
    explicit Colouring(QTextDocument& document, QObject* parent = nullptr);
    ~Colouring() override;

    // One pass over the whole text; an empty or blank text changes nothing.
    void pass();
    // The open program's folder, whose lib/ a parse searches first for statement libraries.
    void set_library_folder(const QString& folder);
    // A parse is out on a worker.
    bool parsing() const { return bool(running_); }

  signals:
    // A pass's colours are in place; `changed_lines` lines got new ones.
    void applied(int changed_lines);

  private:
    void start_parse(const QString& text);
    void finish(const std::shared_ptr<ColourJob>& job, quint64 revision,
                std::shared_ptr<const SpanTable> table);
    void apply(const SpanTable& table);

    QTextDocument& document_;
    SpanHighlighter* highlighter_;
    QString library_folder_;
    quint64 revision_ = 0;  // counts the text's changes
    bool applying_ = false;
    // At most one parse is out at a time: a newer pass interrupts it and runs when it is back,
    // so a library that never loads holds one thread, not one per pass.
    std::shared_ptr<ColourJob> running_;
    bool pass_waiting_ = false;
    // The last text parsed (with the folder it was parsed for) and its spans.
    QString parsed_text_;
    std::shared_ptr<const SpanTable> parsed_;
};

}  // namespace vok::editor
