// One place in the recovery folder that a running workbench holds: a lock file that says it is
// taken, and the record of the unsaved text beside it. Each workbench takes its own slot, so two
// running at once never write over each other's text; a workbench that ended without freeing its
// slot (a crash, a killed process) leaves a stale lock that the next one takes over, record and
// all.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QLockFile;

namespace vok::project {

struct RecoveryRecord {
    QString path;  // the program's file; empty for an unsaved text
    QString text;
    bool operator==(const RecoveryRecord&) const = default;
};

QByteArray encode_record(const RecoveryRecord& record);
// None for bytes that are not a record.
std::optional<RecoveryRecord> decode_record(const QByteArray& bytes);

class RecoverySlot {
  public:
    // More workbenches at once than this keep no recovery.
    static constexpr int SLOTS = 32;

    explicit RecoverySlot(QString folder);
    ~RecoverySlot();

    // Takes a slot that no running workbench holds, one with a record left in it first; false
    // when none can be taken.
    bool claim();
    bool claimed() const { return index_ >= 0; }
    // Frees the slot; its record stays.
    void release();

    // The slot's record, if it holds a readable one.
    std::optional<RecoveryRecord> read() const;
    // Replaces the record whole; false when it could not be written (the old one then stays).
    bool write(const RecoveryRecord& record);
    void remove();

    // The record's file in the claimed slot.
    QString record_file() const { return file(index_, "recovery"); }

  private:
    QString file(int index, const char* suffix) const;
    bool try_lock(int index);

    QString folder_;
    int index_ = -1;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace vok::project
