#include "stage/run_link.h"

#include <condition_variable>

#include "stage/keys/key_capture.h"
#include "stage/ui_post.h"

namespace vok::stage {

namespace {

// One answer handed from the interface thread to a waiting worker.
struct Answer {
    std::mutex mutex;  // guards `text`
    std::condition_variable given;
    std::optional<std::string> text;

    void give(std::string answer) {
        std::lock_guard lock(mutex);
        text = std::move(answer);
        given.notify_all();
    }
};

constexpr std::chrono::milliseconds INTERRUPT_CHECK{100};
constexpr auto LINES_WAITING = static_cast<std::size_t>(OutputPane::LINES_KEPT);

}  // namespace

RunLink::RunLink(QPointer<QObject> window, LinesSink lines, Asker asker, KeyCapture* keys)
    : window_(std::move(window)),
      lines_sink_(std::move(lines)),
      asker_(std::move(asker)),
      keys_(keys) {}

vok::HostCallbacks RunLink::callbacks() {
    std::shared_ptr<RunLink> self = shared_from_this();
    vok::HostCallbacks callbacks;
    callbacks.print = [self](const std::string& text, std::optional<int> color) {
        self->_live_output(text, color);
    };
    callbacks.input = [self](const std::string& prompt) { return self->_ask_input(prompt); };
    KeyCapture* keys = keys_;
    callbacks.key_start = [keys] { keys->_start_key_listen(); };
    callbacks.key_stop = [keys] { keys->_stop_key_listen(); };
    callbacks.key_read = [keys] { return keys->_read_key_buf(); };
    return callbacks;
}

void RunLink::_live_output(const std::string& text, std::optional<int> color) {
    PrintedLine line{OutputPane::shown_line(text), color};
    bool first = false;
    {
        std::lock_guard lock(lines_mutex_);
        first = pending_lines_.empty();
        // A window that cannot keep up with the program must not make the program's lines pile
        // up: of those waiting, only the ones the pane would keep are worth keeping.
        if (pending_lines_.size() >= 2 * LINES_WAITING) {
            pending_lines_.erase(pending_lines_.begin(),
                                 pending_lines_.end() - static_cast<std::ptrdiff_t>(LINES_WAITING));
        }
        pending_lines_.push_back(std::move(line));
    }
    // Lines that come while a drain is already on its way ride along with it, so a program
    // printing fast costs one pane update per batch, and order is kept.
    if (!first) return;
    std::weak_ptr<RunLink> weak = weak_from_this();
    post_to_ui(window_, [weak] {
        if (auto self = weak.lock()) self->lines_sink_(self->take_lines());
    });
}

std::vector<PrintedLine> RunLink::take_lines() {
    std::lock_guard lock(lines_mutex_);
    return std::exchange(pending_lines_, {});
}

std::string RunLink::_ask_input(const std::string& prompt) {
    auto answer = std::make_shared<Answer>();
    std::weak_ptr<RunLink> weak = weak_from_this();
    post_to_ui(window_, [weak, answer, prompt = QString::fromStdString(prompt)] {
        auto self = weak.lock();
        if (!self) return answer->give("");
        const std::optional<QString> typed = self->asker_(prompt);
        answer->give(typed ? typed->toStdString() : std::string());
    });
    const auto deadline = std::chrono::steady_clock::now() + input_limit;
    std::unique_lock lock(answer->mutex);
    while (!answer->text) {
        // A closed window or the stop control must not leave the worker waiting its full time.
        if (interrupt.load() || std::chrono::steady_clock::now() >= deadline) return "";
        answer->given.wait_for(lock, INTERRUPT_CHECK);
    }
    return *answer->text;
}

}  // namespace vok::stage
