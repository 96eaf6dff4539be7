// What the project tree's file menu does to a program file: rename it, send it to the recycle
// bin, pin or unpin it. The open program follows its file (a renamed file stays open under its
// new name; a deleted one leaves its text as an unsaved program), the pin list follows the file,
// and every change rebuilds the tree and says what was done in the output pane.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QPoint;
class QWidget;

namespace vok::project {

class ProgramDocument;
class ProjectPanel;

class FileCommands : public QObject {
    Q_OBJECT
  public:
    using Log = std::function<void(const QString& line)>;

    // Dialogs open over `owner`; `log` writes one notice into the output pane.
    FileCommands(ProjectPanel& panel, ProgramDocument& document, QWidget& owner, Log log,
                 QObject* parent = nullptr);

    // The file menu for `path`, at `at` on the screen; its commands act on `path`.
    void show_menu(const QString& path, const QPoint& at);
    // The open menu, for tests; null once it closed.
    QMenu* menu() const { return menu_; }
    const QString& _ctx_path() const { return ctx_path_; }

    void _rename_file();
    void _delete_file();
    void _pin_file();
    void _unpin_file();

  private:
    bool is_open_program(const QString& path) const;
    void show_error(const QString& title, const QString& text);
    // Replaces `old_entry` in the pin list by `new_entry` (none: removes it), saving the list;
    // nothing happens when it was not pinned.
    void follow_pin(const QString& old_entry, const QString& new_entry);

    ProjectPanel& panel_;
    ProgramDocument& document_;
    QWidget& owner_;
    Log log_;
    QString ctx_path_;
    QPointer<QMenu> menu_;
};

}  // namespace vok::project
