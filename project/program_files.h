// Opening and saving program files: the Open and Save dialogs, the start-up file with its own
// messages, and what the editor and the open program become when a file is loaded or written.
// Failures are shown in message boxes and leave both as they were.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vok::project {

class ProgramDocument;

// How the files reach the editor, which lives elsewhere.
struct EditorAccess {
    std::function<QString()> code;                  // the editor's whole text
    std::function<void(const QString&)> show_code;  // replaces it, renumbered and coloured
};

// "VOK 程序 (*.okv)" and "所有文件 (*.*)", in that order.
QStringList program_file_filters();

class ProgramFiles : public QObject {
    Q_OBJECT
  public:
    using Log = std::function<void(const QString& line)>;

    // Dialogs open over `owner`; `log` writes one notice into the output pane.
    ProgramFiles(ProgramDocument& document, QWidget& owner, EditorAccess editor, Log log,
                 QObject* parent = nullptr);

    // Loads `path` into the editor; false when it is missing (a notice) or unreadable (a box).
    bool _load_okv(const QString& path);
    // The start-up file: false, after saying why, when it is not a readable file; an empty
    // path is false without a word.
    bool _open_initial(const QString& path);
    // Asks for a file and loads it.
    void open_file();
    // Writes the editor's text to the open file, or asks for a name first when there is none.
    // True once written.
    bool save_file();
    // Always asks for a name, starting at the open file.
    bool save_file_as();

  private:
    bool write_to(const QString& path);

    ProgramDocument& document_;
    QWidget& owner_;
    EditorAccess editor_;
    Log log_;
};

}  // namespace vok::project
