// Every standard dialog the workbench opens goes through here, so tests can answer them.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vok::stage {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A modal one-line question; none when the user cancels.
    virtual std::optional<QString> ask_text(QWidget* owner, const QString& title,
                                            const QString& prompt);
    virtual void show_error(QWidget* owner, const QString& title, const QString& text);
    virtual void show_info(QWidget* owner, const QString& title, const QString& text);
};

// The dialogs in use: the real ones unless a test put its own in place.
Dialogs& dialogs();
// Puts `replacement` in place (not owned; null restores the real dialogs).
void set_dialogs(Dialogs* replacement);

}  // namespace vok::stage
