// Every standard dialog the workbench opens goes through here, so tests can answer them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace vok::ui {

class Dialogs {
  public:
    using Answered = std::function<void(std::optional<QString> text)>;

    virtual ~Dialogs() = default;

    // Asks for one line without a nested event loop: the dialog opens over `owner` and the call
    // returns at once; `done` gets the text, or none when the user cancels, exactly once unless
    // the dialog is closed through the returned function first. The dialog also offers `stop`
    // (a ■ 停止 button and Ctrl+.). It keeps the owner from taking input while it is open, but
    // lets the owner be closed.
    virtual std::function<void()> ask_text_async(QWidget* owner, const QString& title,
                                                 const QString& prompt, Answered done,
                                                 std::function<void()> stop);
    virtual void show_error(QWidget* owner, const QString& title, const QString& text);
    virtual void show_info(QWidget* owner, const QString& title, const QString& text);

    // The standard dialogs below wait for the user's answer; none means the user cancelled.
    // `filters` are name filters such as "VOK 程序 (*.okv)", the first one chosen at the start.

    virtual std::optional<QString> open_file_name(QWidget* owner, const QString& title,
                                                  const QStringList& filters);
    // A name typed without an extension gets `default_suffix` (given without its dot);
    // `start` is the file or folder the dialog shows first (empty: the dialog's own choice).
    virtual std::optional<QString> save_file_name(QWidget* owner, const QString& title,
                                                  const QString& default_suffix,
                                                  const QStringList& filters, const QString& start);
    virtual std::optional<QString> existing_folder(QWidget* owner, const QString& title,
                                                   const QString& start);
    // One line of text, starting as `initial`.
    virtual std::optional<QString> ask_text(QWidget* owner, const QString& title,
                                            const QString& prompt, const QString& initial);
    // True when the user answers yes.
    virtual bool ask_yes_no(QWidget* owner, const QString& title, const QString& text);
};

// The dialogs in use: the real ones unless a test put its own in place.
Dialogs& dialogs();
// Puts `replacement` in place (not owned; null restores the real dialogs).
void set_dialogs(Dialogs* replacement);

}  // namespace vok::ui
