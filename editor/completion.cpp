#include "editor/completion.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "editor/suggest_popup.h"

namespace vok::editor {

Completion::Completion(QPlainTextEdit& editor) : QObject(&editor), editor_(editor) {}

QString Completion::text_before_cursor() const {
    const QTextCursor cursor = editor_.textCursor();
    return cursor.block().text().left(cursor.positionInBlock());
}

bool Completion::shown() const {
    return popup_ && popup_->isVisible();
}

void Completion::_maybe_suggest() {
    items_ = entries_for(text_before_cursor());
    if (items_.isEmpty()) return _close_suggest();
    _show_suggest();
}

QPoint Completion::placement() const {
    const QRect cell = editor_.cursorRect();
    if (editor_.viewport()->rect().intersects(cell))
        return editor_.viewport()->mapToGlobal(
            QPoint(cell.left(), cell.top() + cell.height() + BELOW_CELL));
    return editor_.mapToGlobal(FALLBACK_OFFSET);
}

void Completion::_show_suggest() {
    if (!popup_) {
        popup_ = new SuggestPopup(&editor_);
        connect(popup_, &SuggestPopup::row_clicked, this, &Completion::accept_row);
    }
    QStringList rows;
    for (const Suggestion& entry : items_)
        rows << row_text(entry);
    popup_->set_rows(rows);
    popup_->select_row(0);
    popup_->move(placement());
    // A new window opens above the others; one already open is brought back above them.
    if (popup_->isHidden()) {
        popup_->show();
    } else {
        popup_->raise();
    }
}

void Completion::_close_suggest() {
    if (popup_) popup_->hide();
    items_.clear();
}

void Completion::accept_row(int row) {
    if (popup_ && row >= 0) popup_->select_row(row);
    _accept_suggest();
}

void Completion::_accept_suggest() {
    if (items_.isEmpty() || !popup_ || popup_->list()->selectedItems().isEmpty())
        return _close_suggest();
    const int row = popup_->current_row();
    if (row >= items_.size()) return _close_suggest();
    const Replacement edit = acceptance(text_before_cursor(), items_.at(row).template_text);
    QTextCursor cursor = editor_.textCursor();
    cursor.clearSelection();
    cursor.beginEditBlock();
    cursor.setPosition(cursor.position() - edit.remove_before, QTextCursor::KeepAnchor);
    cursor.insertText(edit.insert);
    cursor.endEditBlock();
    editor_.setTextCursor(cursor);
    _close_suggest();
    emit accepted();
}

void Completion::_on_arrow_up() {
    if (!shown()) return;
    const int row = popup_->current_row();
    if (row > 0) popup_->select_row(row - 1);
}

void Completion::_on_arrow_down() {
    if (!shown()) return;
    const int row = popup_->current_row();
    if (row < popup_->row_count() - 1) popup_->select_row(row + 1);
}

}  // namespace vok::editor
