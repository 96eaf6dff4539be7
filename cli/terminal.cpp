#include "terminal.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "output_keeper.h"
#include "vok/answer_line.h"
#include "vok/model.h"

namespace vok::cli {

namespace {

std::atomic<bool> interrupted{false};
constexpr auto SLEEP_SLICE = std::chrono::milliseconds(10);  // how soon a pause sees Ctrl+C

extern "C" void on_interrupt(int) {
    if (interrupted.exchange(true)) end_after_flush_from_signal();
}

// One line from standard input without its line end; the empty text at end of input, or
// when the read is interrupted. A line that runs on is cut, and the user told so.
std::string read_answer() {
    AnswerLine answer = read_answer_line(std::cin);
    if (answer.cut) {
        std::fflush(stdout);
        std::cerr << '\n' << answer_cut_notice() << std::endl;
    }
    return std::move(answer.text);
}

}  // namespace

bool use_color(ColorMode mode) {
    if (mode != ColorMode::automatic) return mode == ColorMode::always;
    const char* term = std::getenv("TERM");
    const bool dumb = term && std::string_view(term) == "dumb";
    return isatty(STDOUT_FILENO) && !dumb && !std::getenv("NO_COLOR");
}

const std::atomic<bool>& install_interrupt_handler() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a pending input read returns at once
    sigaction(SIGINT, &action, nullptr);
    return interrupted;
}

HostCallbacks terminal_callbacks(bool color) {
    HostCallbacks callbacks;
    // A terminal sees each line at once; a file or pipe gets the lines in blocks, which is
    // what makes printing a million lines cheap.
    const bool each_line = isatty(STDOUT_FILENO);
    callbacks.print = [color, each_line](const std::string& text, std::optional<int> code) {
        if (color)
            write_line(Color::apply(text, code), each_line);
        else
            write_line(text, each_line);
    };
    callbacks.input = [](const std::string& prompt) {
        std::fwrite(prompt.data(), 1, prompt.size(), stdout);
        flush_output();
        return read_answer();
    };
    return callbacks;
}

std::function<bool(double)> terminal_sleep(const std::atomic<bool>& interrupt) {
    return [&interrupt](double seconds) {
        flush_output();  // what was printed shows during the pause, not after it
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!interrupt.load() && Clock::now() < until) {
            const auto left = std::chrono::duration_cast<Clock::duration>(until - Clock::now());
            std::this_thread::sleep_for(std::min<Clock::duration>(left, SLEEP_SLICE));
        }
        return !interrupt.load();
    };
}

HostCallbacks json_callbacks() {
    HostCallbacks callbacks;
    callbacks.input = [](const std::string& prompt) {
        if (isatty(STDIN_FILENO)) {
            std::fwrite(prompt.data(), 1, prompt.size(), stderr);
            std::fflush(stderr);
        }
        return read_answer();
    };
    return callbacks;
}

}  // namespace vok::cli
