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

void Dialogs::show_error(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::critical(owner, title, text);
}

void Dialogs::show_info(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox::information(owner, title, text);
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
    bool accepted = false;
    const QString text =
        QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, initial, &accepted);
    if (!accepted) return std::nullopt;
    return text;
}

bool Dialogs::ask_yes_no(QWidget* owner, const QString& title, const QString& text) {
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No) ==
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
