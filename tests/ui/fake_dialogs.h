// Answers the workbench's dialogs in tests and remembers what they showed.
#pragma once

#include <QStringList>
#include <deque>
#include <memory>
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

    // The standard dialogs take their answers from `answers` (text, file and folder names) and
    // `yes_no` in the order they are asked; with none left, the user cancels. Each is recorded
    // in `asked` as its title and what it showed, joined by "|".
    std::optional<QString> open_file_name(QWidget*, const QString& title,
                                          const QStringList& filters) override {
        asked << title + "|" + filters.join(";;");
        return next_answer();
    }
    std::optional<QString> save_file_name(QWidget*, const QString& title,
                                          const QString& default_suffix, const QStringList& filters,
                                          const QString& start) override {
        asked << title + "|" + default_suffix + "|" + filters.join(";;") + "|" + start;
        return next_answer();
    }
    std::optional<QString> existing_folder(QWidget*, const QString& title,
                                           const QString& start) override {
        asked << title + "|" + start;
        return next_answer();
    }
    std::optional<QString> ask_text(QWidget*, const QString& title, const QString& prompt,
                                    const QString& initial) override {
        asked << title + "|" + prompt + "|" + initial;
        return next_answer();
    }
    bool ask_yes_no(QWidget*, const QString& title, const QString& text) override {
        asked << title + "|" + text;
        if (yes_no.empty()) return false;
        const bool yes = yes_no.front();
        yes_no.pop_front();
        return yes;
    }

    // Answers the oldest question still open.
    void answer_open(std::optional<QString> text) {
        auto slot = open.front();
        open.pop_front();
        slot->done(std::move(text));
    }

    std::optional<QString> next_answer() {
        if (answers.empty()) return std::nullopt;
        // Taken apart rather than copied whole: GCC 12 sees an optional QString copied out of a
        // deque as maybe uninitialised.
        const bool given = answers.front().has_value();
        QString text = given ? *answers.front() : QString();
        answers.pop_front();
        if (!given) return std::nullopt;
        return text;
    }

    struct Open {
        QString prompt;
        Answered done;
    };

    std::optional<QString> answer;  // for ask_text_async; none: the user cancels
    std::deque<std::optional<QString>> answers;
    std::deque<bool> yes_no;
    bool hold = false;
    std::deque<std::shared_ptr<Open>> open;
    int closed = 0;  // questions the workbench closed unanswered
    std::function<void()> stop_control;
    QStringList asked;
    QStringList shown;
};

}  // namespace vok::testing
