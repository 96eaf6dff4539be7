// What a run's worker threads hand to the interface thread, in the order they happened: printed
// lines, the buttons the program declares, and questions for the user. Plain C++ with no Qt, so
// ThreadSanitizer can watch it whole.
//
// Workers push; the interface thread takes everything waiting in one go. The queue calls its
// `wake` function when it goes from empty to not empty: one wake per batch, however fast a
// program prints, and the lines that come meanwhile ride along with it. Lines are bounded: a
// window that cannot keep up with a program never makes its lines pile up without end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vok/stage.h"

namespace vok::run {

// A printed line, already cut to what the output pane shows.
struct PrintedText {
    std::string text;
    std::optional<int> color;  // 30..37, or none
    bool operator==(const PrintedText&) const = default;
};

// An answer handed from the interface thread to the worker that waits for it.
class Answer {
  public:
    // Interface thread (or whoever gives up on the question): the first answer counts.
    void give(std::string text);
    // The worker: the answer once given; none when `stop` says to stop waiting first. `stop`
    // is asked at least every `check` while nothing is given.
    std::optional<std::string> wait(const std::function<bool()>& stop,
                                    std::chrono::milliseconds check);

  private:
    std::mutex mutex_;  // guards text_
    std::condition_variable given_;
    std::optional<std::string> text_;
};

struct InputRequest {
    std::string prompt;
    std::shared_ptr<Answer> answer;
};

// The buttons a program declares, known as soon as it is parsed.
struct DeclaredButtons {
    std::vector<vok::StageObject> objects;
};

// A line of the workbench's own about what the run asked for, shown as an error (music that
// cannot be found).
struct Notice {
    std::string text;
};

using RunEvent = std::variant<PrintedText, DeclaredButtons, InputRequest, Notice>;

class RunQueue {
  public:
    // How many lines may wait: as many as the pane keeps, twice over before the oldest go.
    explicit RunQueue(std::size_t lines_kept, std::function<void()> wake);

    // Any thread.
    void push_line(std::string_view text, std::optional<int> color);
    void push_declared(std::vector<vok::StageObject> objects);
    void push_notice(std::string text);
    std::shared_ptr<Answer> push_question(std::string prompt);

    // The interface thread: everything waiting, oldest first.
    std::vector<RunEvent> take();

  private:
    void push(RunEvent event);
    void drop_oldest_lines();

    const std::size_t lines_kept_;
    const std::function<void()> wake_;
    std::mutex mutex_;  // guards events_ and lines_waiting_
    std::deque<RunEvent> events_;
    std::size_t lines_waiting_ = 0;
};

}  // namespace vok::run
