// Answers the workbench's dialogs in tests and remembers what they showed.
#pragma once

#include <QStringList>
#include <optional>

#include "stage/dialogs.h"

namespace vok::testing {

class FakeDialogs : public stage::Dialogs {
  public:
    FakeDialogs() { stage::set_dialogs(this); }
    ~FakeDialogs() override { stage::set_dialogs(nullptr); }

    std::optional<QString> ask_text(QWidget*, const QString& title,
                                    const QString& prompt) override {
        asked << title + "|" + prompt;
        return answer;
    }
    void show_error(QWidget*, const QString& title, const QString& text) override {
        shown << title + "|" + text;
    }
    void show_info(QWidget*, const QString& title, const QString& text) override {
        shown << title + "|" + text;
    }

    std::optional<QString> answer;  // none: the user cancels
    QStringList asked;
    QStringList shown;
};

}  // namespace vok::testing
