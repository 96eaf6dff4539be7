#include "run/run_session.h"

namespace vok::run {

namespace {
constexpr std::chrono::milliseconds INTERRUPT_CHECK{50};
}

RunSession::RunSession(RunKind kind, std::uint64_t id, std::size_t lines_kept,
                       std::function<void()> wake, KeyOwners* keys)
    : kind_(kind), id_(id), queue_(lines_kept, std::move(wake)), keys_(keys) {}

vok::HostCallbacks RunSession::callbacks() {
    std::shared_ptr<RunSession> self = shared_from_this();
    vok::HostCallbacks callbacks;
    callbacks.print = [self](const std::string& text, std::optional<int> color) {
        self->queue_.push_line(text, color);
    };
    callbacks.input = [self](const std::string& prompt) { return self->ask(prompt); };
    if (KeyOwners* keys = keys_) {
        const std::uint64_t owner = id_;
        callbacks.key_start = [keys, owner] { keys->start(owner); };
        callbacks.key_stop = [keys, owner] { keys->stop(owner); };
        callbacks.key_read = [keys] { return keys->read(); };
    }
    return callbacks;
}

std::string RunSession::ask(const std::string& prompt) {
    const std::shared_ptr<Answer> answer = queue_.push_question(prompt);
    const auto deadline = std::chrono::steady_clock::now() + input_limit;
    // A closed window or the stop control must not leave the worker waiting its full time.
    const auto give_up = [this, deadline] {
        return interrupted() || std::chrono::steady_clock::now() >= deadline;
    };
    return answer->wait(give_up, INTERRUPT_CHECK).value_or(std::string());
}

}  // namespace vok::run
