/*
 * Wraps Qt's modal input and message boxes in virtual methods. Callers reach them through
 * dialogs(), which prefers the pointer left by set_dialogs() and otherwise returns one static
 * object built on first use.
 */
#include "stage/dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace vok::stage {

std::optional<QString> Dialogs::ask_text(QWidget* owner, const QString& title,
                                         const QString& prompt) {
    bool ok = false;
    QString answer = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, {}, &ok);
    // `ok` alone tells a cancel from an empty answer confirmed with OK.
    if (!ok) return std::nullopt;
    return answer;
}

void Dialogs::show_error(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::critical(owner, title, text);
}

void Dialogs::show_info(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::information(owner, title, text);
}

namespace {
Dialogs* replacement_in_use = nullptr;  // interface thread only
}

Dialogs& dialogs() {
    static Dialogs real;
    return replacement_in_use ? *replacement_in_use : real;
}

void set_dialogs(Dialogs* replacement) { replacement_in_use = replacement; }

}  // namespace vok::stage
