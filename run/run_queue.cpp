#include "run/run_queue.h"

#include <algorithm>

#include "ui/line_cut.h"

namespace vok::run {

void Answer::give(std::string text) {
    std::lock_guard lock(mutex_);
    if (text_) return;
    text_ = std::move(text);
    given_.notify_all();
}

std::optional<std::string> Answer::wait(const std::function<bool()>& stop,
                                        std::chrono::milliseconds check) {
    std::unique_lock lock(mutex_);
    while (!text_) {
        if (stop()) return std::nullopt;
        given_.wait_for(lock, check);
    }
    return text_;
}

RunQueue::RunQueue(std::size_t lines_kept, std::function<void()> wake)
    : lines_kept_(std::max<std::size_t>(1, lines_kept)), wake_(std::move(wake)) {}

void RunQueue::push_line(std::string_view text, std::optional<int> color) {
    // Cut on the worker, before the line is copied anywhere whole.
    push(PrintedText{ui::shown_line(text), color});
}

void RunQueue::push_declared(std::vector<vok::StageObject> objects) {
    push(DeclaredButtons{std::move(objects)});
}

void RunQueue::push_notice(std::string text) {
    push(Notice{ui::shown_line(text)});
}

std::shared_ptr<Answer> RunQueue::push_question(std::string prompt) {
    auto answer = std::make_shared<Answer>();
    push(InputRequest{std::move(prompt), answer});
    return answer;
}

void RunQueue::push(RunEvent event) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = events_.empty();
        if (std::holds_alternative<PrintedText>(event)) {
            // Of the lines waiting, only the ones the pane would keep are worth keeping.
            if (lines_waiting_ >= 2 * lines_kept_) drop_oldest_lines();
            ++lines_waiting_;
        }
        events_.push_back(std::move(event));
    }
    if (first && wake_) wake_();
}

void RunQueue::drop_oldest_lines() {
    std::size_t to_drop = lines_waiting_ - lines_kept_;
    std::deque<RunEvent> kept;
    for (RunEvent& event : events_) {
        if (to_drop > 0 && std::holds_alternative<PrintedText>(event)) {
            --to_drop;
            continue;
        }
        kept.push_back(std::move(event));
    }
    events_ = std::move(kept);
    lines_waiting_ = lines_kept_;
}

std::vector<RunEvent> RunQueue::take() {
    std::lock_guard lock(mutex_);
    std::vector<RunEvent> taken(std::make_move_iterator(events_.begin()),
                                std::make_move_iterator(events_.end()));
    events_.clear();
    lines_waiting_ = 0;
    return taken;
}

}  // namespace vok::run
