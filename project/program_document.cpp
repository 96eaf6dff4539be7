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
    if (std::holds_alternative<QString>(read)) {
        path_ = path;
        set_modified(false);
        emit path_changed(path_);
    }
    return read;
}

}  // namespace vok::project
