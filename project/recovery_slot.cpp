#include "project/recovery_slot.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUrl>

#include "project/program_file.h"

namespace vok::project {

namespace {

const QByteArray HEADER = QByteArrayLiteral("VOK recovery 1\n");

}  // namespace

QByteArray encode_record(const RecoveryRecord& record) {
    // The path is percent-encoded so that no character of it can end its line.
    return HEADER + QUrl::toPercentEncoding(record.path) + '\n' + record.text.toUtf8();
}

std::optional<RecoveryRecord> decode_record(const QByteArray& bytes) {
    if (!bytes.startsWith(HEADER)) return std::nullopt;
    const qsizetype path_end = bytes.indexOf('\n', HEADER.size());
    if (path_end < 0) return std::nullopt;
    const QByteArray path = bytes.mid(HEADER.size(), path_end - HEADER.size());
    return RecoveryRecord{QUrl::fromPercentEncoding(path),
                          QString::fromUtf8(bytes.mid(path_end + 1))};
}

RecoverySlot::RecoverySlot(QString folder) : folder_(std::move(folder)) {}

RecoverySlot::~RecoverySlot() = default;

QString RecoverySlot::file(int index, const char* suffix) const {
    return QDir(folder_).filePath(QStringLiteral("slot-%1.%2").arg(index).arg(suffix));
}

bool RecoverySlot::try_lock(int index) {
    auto lock = std::make_unique<QLockFile>(file(index, "lock"));
    // Held for as long as the workbench runs: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);
    index_ = index;
    return true;
}

bool RecoverySlot::claim() {
    if (claimed()) return true;
    if (folder_.isEmpty() || !QDir().mkpath(folder_)) return false;
    for (int index = 0; index < SLOTS; ++index) {
        if (QFile::exists(file(index, "recovery")) && try_lock(index)) return true;
    }
    for (int index = 0; index < SLOTS; ++index) {
        if (try_lock(index)) return true;
    }
    return false;
}

void RecoverySlot::release() {
    lock_.reset();
    index_ = -1;
}

std::optional<RecoveryRecord> RecoverySlot::read() const {
    if (!claimed()) return std::nullopt;
    QFile record(record_file());
    if (!record.open(QIODevice::ReadOnly)) return std::nullopt;
    return decode_record(record.readAll());
}

bool RecoverySlot::write(const RecoveryRecord& record) {
    if (!claimed()) return false;
    return !replace_file(record_file(), encode_record(record));
}

void RecoverySlot::remove() {
    if (claimed()) QFile::remove(record_file());
}

}  // namespace vok::project
