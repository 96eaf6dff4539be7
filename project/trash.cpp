#include "project/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace vok::project {

namespace {

// Where Qt cannot set up the trash folder it moves the file into "files/" under the working
// folder and still reports success. Such a file goes back where it was, and the delete fails.
bool undo_stray_move(const QString& path, const QString& moved_to, bool had_files, bool had_info) {
    if (QFileInfo(moved_to).isAbsolute()) return false;
    QDir here = QDir::current();
    QFile::rename(here.absoluteFilePath(moved_to), path);
    here.remove(QStringLiteral("info/%1.trashinfo").arg(QFileInfo(moved_to).fileName()));
    if (!had_files) here.rmdir(QStringLiteral("files"));
    if (!had_info) here.rmdir(QStringLiteral("info"));
    return true;
}

std::optional<QString> move_with_qt(const QString& path) {
    // Qt looks for the home trash in the user's data folder but does not make that folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const bool had_files = QDir::current().exists(QStringLiteral("files"));
    const bool had_info = QDir::current().exists(QStringLiteral("info"));
    QFile file(path);
    if (!file.moveToTrash())
        return QStringLiteral("没能把文件送入回收站（%1），文件没有被删除。")
            .arg(file.errorString());
    if (undo_stray_move(path, file.fileName(), had_files, had_info))
        return QStringLiteral("找不到可用的回收站，文件没有被删除。");
    return std::nullopt;
}

#ifdef Q_OS_WIN
// The shell's own file operation, looked up at run time so that a system without it still
// starts; false when it cannot be called at all.
bool delete_with_shell(const QString& path) {
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (!shell) return false;
    using FileOperation = int(WINAPI*)(LPSHFILEOPSTRUCTW);
    auto operation = reinterpret_cast<FileOperation>(GetProcAddress(shell, "SHFileOperationW"));
    if (!operation) {
        FreeLibrary(shell);
        return false;
    }
    std::wstring from = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    from.push_back(L'\0');  // the list of paths ends with a second NUL
    SHFILEOPSTRUCTW request{};
    request.hwnd = nullptr;
    request.wFunc = FO_DELETE;
    request.pFrom = from.c_str();
    request.pTo = nullptr;
    request.fFlags = 0x40;  // allow undo: into the recycle bin
    request.fAnyOperationsAborted = FALSE;
    request.hNameMappings = nullptr;
    request.lpszProgressTitle = nullptr;
    operation(&request);  // the shell reports its own trouble; its answer is not needed
    FreeLibrary(shell);
    return true;
}
#endif

}  // namespace

std::optional<QString> _send_to_trash(const QString& path) {
    std::optional<QString> failure = move_with_qt(path);
#ifdef Q_OS_WIN
    if (failure && !delete_with_shell(path)) {
        QFile file(path);
        if (!file.remove()) return file.errorString();
        return std::nullopt;
    }
    return std::nullopt;
#else
    return failure;
#endif
}

}  // namespace vok::project
