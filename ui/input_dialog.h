// The one-line question a running program asks. It opens without a nested event loop, so
// everything else the interface thread has to do goes on while it is up. It is modal in effect:
// while it is open, clicks and keys meant for its owner's window are held back and bring the
// question to the front instead. A true modal dialog would also hold back the owner's close
// button, and a program asking in a loop could then never be closed; this one lets the window
// close (which stops the program) and offers ■ 停止 and Ctrl+. itself.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QInputDialog;
class QWidget;

namespace vok::ui {

// A text dialog's prompt is shown as written, never read as markup.
void show_as_written(QInputDialog& dialog);

// Opens the question over `owner`'s window. `done` gets the text, or none when cancelled; the
// returned function closes the dialog without calling `done`.
std::function<void()> open_input_dialog(QWidget* owner, const QString& title, const QString& prompt,
                                        std::function<void(std::optional<QString>)> done,
                                        std::function<void()> stop);

}  // namespace vok::ui
