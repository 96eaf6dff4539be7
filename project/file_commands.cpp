#include "project/file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "project/file_menu.h"
#include "project/program_document.h"
#include "project/project_panel.h"
#include "project/project_tree.h"
#include "project/trash.h"
#include "ui/dialogs.h"

namespace vok::project {

FileCommands::FileCommands(ProjectPanel& panel, ProgramDocument& document, QWidget& owner, Log log,
                           QObject* parent)
    : QObject(parent), panel_(panel), document_(document), owner_(owner), log_(std::move(log)) {
    connect(panel_.project_tree(), &ProjectTree::file_menu_requested, this,
            &FileCommands::show_menu);
}

void FileCommands::show_menu(const QString& path, const QPoint& at) {
    ctx_path_ = path;
    if (menu_) menu_->close();
    const bool pinned = panel_.pins().contains(panel_.pin_entry_of(path));
    const FileMenu made = make_file_menu(pinned, &owner_);
    connect(made.rename, &QAction::triggered, this, &FileCommands::_rename_file);
    connect(made.remove, &QAction::triggered, this, &FileCommands::_delete_file);
    connect(made.pin, &QAction::triggered, this,
            pinned ? &FileCommands::_unpin_file : &FileCommands::_pin_file);
    menu_ = made.menu;
    menu_->popup(at);
}

void FileCommands::_rename_file() {
    const QString old_path = ctx_path_;
    const QFileInfo old_file(old_path);
    const QString old_name = old_file.fileName();
    const auto answer = ui::dialogs().ask_text(
        &owner_, "重命名", QStringLiteral("请输入新文件名（%1）").arg(old_name), old_name);
    if (!answer || answer->isEmpty() || *answer == old_name) return;
    QString new_name = answer->trimmed();
    if (!new_name.toLower().endsWith(QStringLiteral(".okv"))) new_name += QStringLiteral(".okv");
    // A name is a name: a path in it would move the file somewhere else.
    if (new_name.contains('/') || new_name.contains('\\'))
        return show_error("重命名失败",
                          QStringLiteral("文件名里不能有 / 或 \\ 符号: %1").arg(new_name));
    const QString new_path = old_file.dir().filePath(new_name);
    const QFileInfo target(new_path);
    if (target.exists() || target.isSymLink())
        return show_error("重命名失败", QStringLiteral("已存在同名文件: %1").arg(new_name));

    const bool open = is_open_program(old_path);
    QFile file(old_path);
    if (!file.rename(new_path)) return show_error("重命名失败", file.errorString());
    if (open) document_.set_path(new_path);
    follow_pin(panel_.pin_entry_of(old_path), panel_.pin_entry_of(new_path));
    panel_._refresh_project();
    log_(QStringLiteral("✏️ 已重命名: %1 → %2").arg(old_name, new_name));
}

void FileCommands::_delete_file() {
    const QString path = ctx_path_;
    const QString name = QFileInfo(path).fileName();
    const QString question =
        QStringLiteral("确定要删除「%1」吗？\n\n文件会送入回收站，可恢复。").arg(name);
    if (!ui::dialogs().ask_yes_no(&owner_, "删除确认", question)) return;
    const bool open = is_open_program(path);
    if (const auto failure = _send_to_trash(path)) return show_error("删除失败", *failure);
    follow_pin(panel_.pin_entry_of(path), QString());
    if (open) document_.set_path(QString());
    panel_._refresh_project();
    log_(QStringLiteral("🗑️ 已删除: %1").arg(name));
}

void FileCommands::_pin_file() {
    panel_.pins().add(panel_.pin_entry_of(ctx_path_));
    panel_.pins()._save_pinned();
    panel_._refresh_project();
    log_(QStringLiteral("📌 已置顶: %1").arg(QFileInfo(ctx_path_).fileName()));
}

void FileCommands::_unpin_file() {
    panel_.pins().remove(panel_.pin_entry_of(ctx_path_));
    panel_.pins()._save_pinned();
    panel_._refresh_project();
    log_(QStringLiteral("📌 已取消置顶: %1").arg(QFileInfo(ctx_path_).fileName()));
}

bool FileCommands::is_open_program(const QString& path) const {
    return !document_.path().isEmpty() && QFileInfo(document_.path()) == QFileInfo(path);
}

void FileCommands::show_error(const QString& title, const QString& text) {
    ui::dialogs().show_error(&owner_, title, text);
}

void FileCommands::follow_pin(const QString& old_entry, const QString& new_entry) {
    PinList& pins = panel_.pins();
    if (!pins.remove(old_entry)) return;
    if (!new_entry.isEmpty()) pins.add(new_entry);
    pins._save_pinned();
}

}  // namespace vok::project
