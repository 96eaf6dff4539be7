// The program the editor shows: the file it came from (none for an unsaved text) and whether
// the editor's text has changed since it was loaded. The window shows its name and runs it from
// its folder; opening and saving files build on it.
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

  signals:
    void path_changed(const QString& path);
    void modified_changed(bool modified);

  private:
    QString path_;
    bool modified_ = false;
};

}  // namespace vok::project
