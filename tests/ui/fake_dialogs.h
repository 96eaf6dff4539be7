// Answers the workbench's dialogs in tests and remembers what they showed.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>

#include "ui/dialogs.h"

namespace vok::testing {

class FakeDialogs : public ui::Dialogs {
  public:
    FakeDialogs() { ui::set_dialogs(this); }
    ~FakeDialogs() override { ui::set_dialogs(nullptr); }

    // A question: answered at once with `answer` unless `hold` is set, in which case it waits
    // in `open` for the test to answer (or for the workbench to close it).
    std::function<void()> ask_text_async(QWidget*, const QString& title, const QString& prompt,
                                         Answered done, std::function<void()> stop) override {
        asked << title + "|" + prompt;
        stop_control = std::move(stop);
        if (!hold) {
            done(answer);
            return [] {};
        }
        auto slot = std::make_shared<Open>(Open{prompt, std::move(done)});
        open.push_back(slot);
        return [this, slot] {
            ++closed;
            std::erase(open, slot);
        };
    }
    void show_error(QWidget*, const QString& title, const QString& text) override {
        shown << title + "|" + text;
    }
    void show_info(QWidget*, const QString& title, const QString& text) override {
        shown << title + "|" + text;
    }

    // Answers the oldest question still open.
    void answer_open(std::optional<QString> text) {
        auto slot = open.front();
        open.pop_front();
        slot->done(std::move(text));
    }

    struct Open {
        QString prompt;
        Answered done;
    };

    std::optional<QString> answer;  // none: the user cancels
    bool hold = false;
    std::deque<std::shared_ptr<Open>> open;
    int closed = 0;  // questions the workbench closed unanswered
    std::function<void()> stop_control;
    QStringList asked;
    QStringList shown;
};

}  // namespace vok::testing
