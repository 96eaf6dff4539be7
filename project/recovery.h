// Keeps the editor's unsaved text safe while the workbench runs: a couple of seconds after a
// change, the text goes into this workbench's recovery slot, and the record is removed again as
// soon as the text is saved or matches its file once more. After a crash or a close with unsaved
// text, the next start finds the record and offers it back. The user's own files are never
// written here.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "project/recovery_slot.h"

namespace vok::project {

class ProgramDocument;

class Recovery : public QObject {
    Q_OBJECT
  public:
    // A change reaches the disk at most this long after it was made, even while typing goes on.
    static constexpr int WRITE_DELAY_MS = 2000;

    // Records go into `folder`; `code` gives the editor's text, compared with the document.
    Recovery(QString folder, ProgramDocument& document, std::function<QString()> code,
             QObject* parent = nullptr);

    // The per-user folder the workbench keeps its records in.
    static QString default_folder();

    // Takes a slot; the record an earlier workbench left in it, if any. Until this is called,
    // nothing is kept.
    std::optional<RecoveryRecord> claim();
    // The record left behind is not wanted: it is removed.
    void discard();

    // The editor's text changed: it is written when the timer runs out.
    void note_change();
    // Writes the text, or removes the record, as the text now stands.
    void sync();
    // The window closes: the record stays only while the text is unsaved, and the slot is freed.
    void close();

    QTimer* write_timer() { return &timer_; }
    QString record_file() const { return slot_.record_file(); }

  private:
    ProgramDocument& document_;
    std::function<QString()> code_;
    RecoverySlot slot_;
    QTimer timer_;
    std::optional<RecoveryRecord> written_;  // what the slot's record holds, when there is one
};

}  // namespace vok::project
