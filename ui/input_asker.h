// A running program's questions, asked one at a time in the order they came: while one dialog
// is open, later questions wait for it. Interface thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

namespace vok::ui {

class InputAsker : public QObject {
    Q_OBJECT
  public:
    using Answered = std::function<void(std::optional<QString> text)>;

    // Questions open over `owner` with the title `title`.
    InputAsker(QWidget* owner, QString title, QObject* parent = nullptr);
    ~InputAsker() override;

    // `done` gets the answer, or none when the user cancels or the question is dropped.
    void ask(const QString& prompt, Answered done);
    // Closes the open question and forgets the waiting ones; each gets none.
    void drop_all();

  signals:
    // The user asked, from the dialog, to stop the program.
    void stop_requested();

  private:
    struct Question {
        QString prompt;
        Answered done;
    };
    void open_next();
    void answered(std::optional<QString> text);

    QPointer<QWidget> owner_;
    QString title_;
    std::deque<Question> waiting_;
    std::optional<Question> open_;
    std::function<void()> close_open_;
};

}  // namespace vok::ui
