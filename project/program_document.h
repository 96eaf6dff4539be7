// The program the editor shows: the file it came from (none for an unsaved text), whether the
// editor's text has changed since it was loaded, and the text last loaded or saved, against which
// the editor's text is compared to tell whether anything would be lost. The window shows its name
// and runs it from its folder; opening, saving and the recovery of unsaved text build on it.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "project/program_file.h"

namespace vok::project {

class ProgramDocument : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The file's path; empty for an unsaved text.
    const QString& path() const { return path_; }
    // What the toolbar shows: the file's name, or "未命名.okv".
    QString display_name() const;
    // The file's folder (its `lib/` holds the program's libraries, its pictures and music are
    // found there); empty for an unsaved text.
    QString folder() const;

    bool modified() const { return modified_; }
    void set_modified(bool modified);

    // Reads `path`; on success it is the document's file and the text is returned to be shown.
    std::variant<QString, ReadFailure> load(const QString& path);
    // `text`, read from `path`, is now shown: the file is the document's, unchanged.
    void opened(const QString& path, const QString& text);
    // `text` was written to `path`, which is now the document's file.
    void saved(const QString& path, const QString& text);
    // The file was renamed or deleted (`path` empty): the editor's text stays as it is.
    void set_path(const QString& path);
    // A text shown fresh, such as the welcome program: nothing is lost while it is unchanged.
    void set_baseline(const QString& text);
    // A text brought back for the file at `path` (empty: an unsaved text), whose file holds
    // `on_disk` (none when it cannot be read); it counts as changed.
    void restored(const QString& path, std::optional<QString> on_disk);

    // True when the editor's `text` holds something that the file (or the fresh text) does not.
    bool differs(const QString& text) const { return !baseline_ || *baseline_ != text; }

  signals:
    void path_changed(const QString& path);
    void modified_changed(bool modified);
    // The text last loaded or saved changed: the editor's text may now match it.
    void baseline_changed();

  private:
    void move_to(const QString& path);

    QString path_;
    bool modified_ = false;
    std::optional<QString> baseline_;
};

}  // namespace vok::project
