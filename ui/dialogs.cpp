#include "ui/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/input_dialog.h"

namespace vok::ui {

std::function<void()> Dialogs::ask_text_async(QWidget* owner, const QString& title,
                                              const QString& prompt, Answered done,
                                              std::function<void()> stop) {
    return open_input_dialog(owner, title, prompt, std::move(done), std::move(stop));
}

namespace {

// Texts come from programs, file names and servers: shown as written, never read as markup
// (a label that guesses rich text would render "<b>" or load an "<img>").
QMessageBox::StandardButton ask_box(QMessageBox::Icon icon, QWidget* owner, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void Dialogs::show_error(QWidget* owner, const QString& title, const QString& text) {
    ask_box(QMessageBox::Critical, owner, title, text, QMessageBox::Ok);
}

void Dialogs::show_info(QWidget* owner, const QString& title, const QString& text) {
    ask_box(QMessageBox::Information, owner, title, text, QMessageBox::Ok);
}

namespace {

std::optional<QString> chosen_file(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

}  // namespace

std::optional<QString> Dialogs::open_file_name(QWidget* owner, const QString& title,
                                               const QStringList& filters) {
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    return chosen_file(dialog);
}

std::optional<QString> Dialogs::save_file_name(QWidget* owner, const QString& title,
                                               const QString& default_suffix,
                                               const QStringList& filters, const QString& start) {
    QFileDialog dialog(owner, title, start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(default_suffix);
    if (!start.isEmpty() && !QFileInfo(start).isDir()) dialog.selectFile(start);
    return chosen_file(dialog);
}

std::optional<QString> Dialogs::existing_folder(QWidget* owner, const QString& title,
                                                const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(owner, title, start);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

std::optional<QString> Dialogs::ask_text(QWidget* owner, const QString& title,
                                         const QString& prompt, const QString& initial) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    show_as_written(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

bool Dialogs::ask_yes_no(QWidget* owner, const QString& title, const QString& text) {
    return ask_box(QMessageBox::Question, owner, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

namespace {
Dialogs* replacement_in_use = nullptr;  // interface thread only
}

Dialogs& dialogs() {
    static Dialogs real;
    return replacement_in_use ? *replacement_in_use : real;
}

void set_dialogs(Dialogs* replacement) {
    replacement_in_use = replacement;
}

}  // namespace vok::ui
