#include "project/recovery.h"

#include <QDir>
#include <QStandardPaths>

#include "project/program_document.h"

namespace vok::project {

Recovery::Recovery(QString folder, ProgramDocument& document, std::function<QString()> code,
                   QObject* parent)
    : QObject(parent), document_(document), code_(std::move(code)), slot_(std::move(folder)) {
    timer_.setSingleShot(true);
    timer_.setInterval(WRITE_DELAY_MS);
    connect(&timer_, &QTimer::timeout, this, &Recovery::sync);
    connect(&document_, &ProgramDocument::baseline_changed, this, &Recovery::sync);
    connect(&document_, &ProgramDocument::path_changed, this, &Recovery::note_change);
}

QString Recovery::default_folder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("recovery"));
}

std::optional<RecoveryRecord> Recovery::claim() {
    if (!slot_.claim()) return std::nullopt;
    written_ = slot_.read();
    if (!written_) slot_.remove();  // nothing readable: not worth keeping
    return written_;
}

void Recovery::discard() {
    slot_.remove();
    written_.reset();
}

void Recovery::note_change() {
    // Not restarted by every key: typing without a pause is still written every few seconds.
    if (slot_.claimed() && !timer_.isActive()) timer_.start();
}

void Recovery::sync() {
    timer_.stop();
    if (!slot_.claimed()) return;
    const QString text = code_();
    if (!document_.differs(text)) {
        if (written_) discard();
        return;
    }
    RecoveryRecord record{document_.path(), text};
    if (written_ == record) return;
    if (slot_.write(record)) written_ = std::move(record);
}

void Recovery::close() {
    sync();
    slot_.release();
}

}  // namespace vok::project
