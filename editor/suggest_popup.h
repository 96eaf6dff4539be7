// The completion list's window: borderless, above the editor, and never taking the keyboard
// focus, so typing goes on in the editor while it is shown. It only shows rows and reports
// clicks; what the rows mean and what a click does belong to the editor's completion.
#pragma once

#include <QWidget>

class QListWidget;

namespace vok::editor {

class SuggestPopup : public QWidget {
    Q_OBJECT
  public:
    static constexpr int WIDTH_CHARACTERS = 36;
    static constexpr int ROWS_SHOWN = 8;

    // A window of its own, kept (and ended) with `owner`.
    explicit SuggestPopup(QWidget* owner);

    QListWidget* list() const { return list_; }
    void set_rows(const QStringList& rows);
    // The first selected row, or 0 when none is.
    int current_row() const;
    // Selects only `row`, makes it the active one and keeps it in sight.
    void select_row(int row);
    int row_count() const;

  signals:
    // The first mouse button went down on a row, or double-clicked one.
    void row_clicked(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QListWidget* list_;
};

}  // namespace vok::editor
