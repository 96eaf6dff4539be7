#include "project/program_document.h"

#include <QFileInfo>

namespace vok::project {

QString ProgramDocument::display_name() const {
    return path_.isEmpty() ? QStringLiteral("未命名.okv") : QFileInfo(path_).fileName();
}

QString ProgramDocument::folder() const {
    return path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
}

void ProgramDocument::set_modified(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    emit modified_changed(modified);
}

std::variant<QString, ReadFailure> ProgramDocument::load(const QString& path) {
    auto read = read_program_file(path);
    if (const auto* text = std::get_if<QString>(&read)) opened(path, *text);
    return read;
}

void ProgramDocument::opened(const QString& path, const QString& text) {
    move_to(path);
    set_modified(false);
    set_baseline(text);
}

void ProgramDocument::saved(const QString& path, const QString& text) {
    move_to(path);
    set_modified(false);
    set_baseline(text);
}

void ProgramDocument::set_path(const QString& path) {
    move_to(path);
}

void ProgramDocument::set_baseline(const QString& text) {
    baseline_ = text;
    emit baseline_changed();
}

void ProgramDocument::restored(const QString& path, std::optional<QString> on_disk) {
    move_to(path);
    baseline_ = std::move(on_disk);
    set_modified(true);
    emit baseline_changed();
}

void ProgramDocument::move_to(const QString& path) {
    // Kept whole, so that a file opened by a relative name is still found when the working
    // folder is not the one it was named from.
    const QString whole = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (whole == path_) return;
    path_ = whole;
    emit path_changed(path_);
}

}  // namespace vok::project
