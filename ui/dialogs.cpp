#include "ui/dialogs.h"

#include <QMessageBox>

#include "ui/input_dialog.h"

namespace vok::ui {

std::function<void()> Dialogs::ask_text_async(QWidget* owner, const QString& title,
                                              const QString& prompt, Answered done,
                                              std::function<void()> stop) {
    return open_input_dialog(owner, title, prompt, std::move(done), std::move(stop));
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

}  // namespace vok::ui
