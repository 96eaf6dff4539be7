// The pinned program files: paths relative to the project folder in which each was pinned,
// written with the platform's separator, so that a pin also holds in any other project folder
// with a file at the same place. One list for all project folders, read once and rewritten whole
// after every change; a file that cannot be read or written leaves the pins in memory only.
#pragma once

#include <QSet>
#include <QString>

namespace vok::project {

// `path` relative to `root`, as the pin list writes it.
QString pin_entry(const QString& root, const QString& path);

class PinList {
  public:
    explicit PinList(QString file) : file_(std::move(file)) {}

    const QString& file() const { return file_; }
    const QSet<QString>& entries() const { return entries_; }
    bool contains(const QString& entry) const { return entries_.contains(entry); }

    // Forgets every pin, then reads the file: one entry a line, blanks around it dropped,
    // empty lines skipped.
    void _load_pinned();
    // Rewrites the file, the entries sorted; a failure is ignored.
    void _save_pinned() const;

    void add(const QString& entry) { entries_.insert(entry); }
    // False when `entry` was not pinned.
    bool remove(const QString& entry) { return entries_.remove(entry); }

  private:
    QString file_;
    QSet<QString> entries_;
};

}  // namespace vok::project
