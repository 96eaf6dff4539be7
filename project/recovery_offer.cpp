#include "project/recovery_offer.h"

#include <QDir>
#include <QFileInfo>

#include "project/program_document.h"
#include "project/recovery.h"
#include "ui/dialogs.h"

namespace vok::project {

namespace {

std::optional<QString> file_text(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    auto read = read_program_file(path);
    if (auto* text = std::get_if<QString>(&read)) return std::move(*text);
    return std::nullopt;
}

QString question(const QString& path) {
    const QString name = path.isEmpty() ? QStringLiteral("未命名.okv") : QFileInfo(path).fileName();
    return QStringLiteral(
               "上次使用 VOK 时，「%1」里还有没保存的修改。\n\n"
               "要把这些修改恢复到编辑器里吗？选「否」会把它们丢掉。")
        .arg(name);
}

}  // namespace

bool offer_left_behind(const RecoveryRecord& record, Recovery& recovery, ProgramDocument& document,
                       QWidget& owner, const std::function<void(const QString&)>& show_code) {
    const std::optional<QString> on_disk = file_text(record.path);
    const bool nothing_lost =
        on_disk ? *on_disk == record.text : record.path.isEmpty() && record.text.isEmpty();
    if (nothing_lost ||
        !ui::dialogs().ask_yes_no(&owner, "恢复未保存的程序", question(record.path))) {
        recovery.discard();
        return false;
    }
    show_code(record.text);
    // A file whose folder is gone cannot be saved again where it was: it comes back unnamed.
    QString path = record.path;
    if (!path.isEmpty() && !QFileInfo(path).absoluteDir().exists()) path.clear();
    document.restored(path, on_disk);
    return true;
}

}  // namespace vok::project
