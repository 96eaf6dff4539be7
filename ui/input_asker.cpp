#include "ui/input_asker.h"

#include "ui/dialogs.h"

namespace vok::ui {

InputAsker::InputAsker(QWidget* owner, QString title, QObject* parent)
    : QObject(parent), owner_(owner), title_(std::move(title)) {}

InputAsker::~InputAsker() {
    drop_all();
}

void InputAsker::ask(const QString& prompt, Answered done) {
    waiting_.push_back({prompt, std::move(done)});
    if (!open_) open_next();
}

void InputAsker::open_next() {
    if (waiting_.empty()) return;
    open_ = std::move(waiting_.front());
    waiting_.pop_front();
    QPointer<InputAsker> self(this);
    close_open_ = dialogs().ask_text_async(
        owner_, title_, open_->prompt,
        [self](std::optional<QString> text) {
            if (self) self->answered(std::move(text));
        },
        [self] {
            if (self) emit self->stop_requested();
        });
}

void InputAsker::answered(std::optional<QString> text) {
    if (!open_) return;
    Answered done = std::move(open_->done);
    open_.reset();
    close_open_ = nullptr;
    if (done) done(std::move(text));
    open_next();
}

void InputAsker::drop_all() {
    std::deque<Question> dropped = std::exchange(waiting_, {});
    if (open_) {
        dropped.push_front(std::move(*open_));
        open_.reset();
        if (auto close = std::exchange(close_open_, nullptr)) close();
    }
    for (Question& question : dropped) {
        if (question.done) question.done(std::nullopt);
    }
}

}  // namespace vok::ui
