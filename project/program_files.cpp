#include "project/program_files.h"

#include <QFileInfo>

#include "project/program_document.h"
#include "ui/dialogs.h"

namespace vok::project {

QStringList program_file_filters() {
    return {QStringLiteral("VOK 程序 (*.okv)"), QStringLiteral("所有文件 (*.*)")};
}

ProgramFiles::ProgramFiles(ProgramDocument& document, QWidget& owner, EditorAccess editor, Log log,
                           QObject* parent)
    : QObject(parent),
      document_(document),
      owner_(owner),
      editor_(std::move(editor)),
      log_(std::move(log)) {}

bool ProgramFiles::_load_okv(const QString& path) {
    if (!QFileInfo::exists(path)) {
        log_(QStringLiteral("文件不存在: %1").arg(path));
        return false;
    }
    const auto read = read_program_file(path);
    if (const auto* failure = std::get_if<ReadFailure>(&read)) {
        ui::dialogs().show_error(&owner_, "无法打开文件", failure->message);
        return false;
    }
    // The editor shows the text before the document takes the file, so that nothing compares
    // the old text with the new file.
    const QString& text = std::get<QString>(read);
    editor_.show_code(text);
    document_.opened(path, text);
    return true;
}

bool ProgramFiles::_open_initial(const QString& path) {
    if (path.isEmpty()) return false;
    if (!QFileInfo(path).isFile()) {
        ui::dialogs().show_error(&owner_, "无法打开文件",
                                 QStringLiteral("找不到该文件：\n%1").arg(path));
        return false;
    }
    return _load_okv(path);
}

void ProgramFiles::open_file() {
    const auto path =
        ui::dialogs().open_file_name(&owner_, "打开 .okv 文件", program_file_filters());
    if (path) _load_okv(*path);
}

bool ProgramFiles::save_file() {
    if (document_.path().isEmpty()) return save_file_as();
    return write_to(document_.path());
}

bool ProgramFiles::save_file_as() {
    const auto path = ui::dialogs().save_file_name(&owner_, "保存 .okv 文件", "okv",
                                                   program_file_filters(), document_.path());
    if (!path) return false;
    return write_to(*path);
}

bool ProgramFiles::write_to(const QString& path) {
    const QString code = editor_.code();
    if (const auto failure = write_program_file(path, code)) {
        ui::dialogs().show_error(&owner_, "无法保存文件", failure->message);
        return false;
    }
    document_.saved(path, code);
    return true;
}

}  // namespace vok::project
