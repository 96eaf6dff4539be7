// The editor's completion: the list of templates (or key names) for what is being typed, shown
// under the cursor, moved through with the arrows and accepted with Tab, Enter or a click. The
// editor's keys call in here; everything runs on the interface thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

#include "editor/suggestions.h"

class QPlainTextEdit;

namespace vok::editor {

class SuggestPopup;

class Completion : public QObject {
    Q_OBJECT
  public:
    // Where the list goes when the cursor's cell is out of sight, from the editor's corner.
    static constexpr QPoint FALLBACK_OFFSET{20, 40};
    static constexpr int BELOW_CELL = 2;

    explicit Completion(QPlainTextEdit& editor);

    // Works out the entries for the text before the cursor and shows or closes the list.
    void _maybe_suggest();
    // Fills, places and shows the list for the current entries.
    void _show_suggest();
    // Hides the list, if there is one, and forgets its entries.
    void _close_suggest();
    // Puts the selected entry's template in place of what was typed, as one undoable step.
    void _accept_suggest();
    // Move the selection while the list is shown; no wrap-around.
    void _on_arrow_up();
    void _on_arrow_down();

    bool shown() const;
    const QList<Suggestion>& _suggest_items() const { return items_; }
    // The list window; null until it is first needed.
    SuggestPopup* _suggest() const { return popup_; }

  signals:
    // An entry went in: the editor then colours at once.
    void accepted();

  private:
    QString text_before_cursor() const;
    QPoint placement() const;
    void accept_row(int row);

    QPlainTextEdit& editor_;
    SuggestPopup* popup_ = nullptr;
    QList<Suggestion> items_;
};

}  // namespace vok::editor
