#include "terminal.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "vok/answer_line.h"
#include "vok/model.h"

namespace vok::cli {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void on_interrupt(int) {
    if (interrupted.exchange(true)) _exit(130);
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
        const std::string shown = color ? Color::apply(text, code) : text;
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
        if (each_line) std::fflush(stdout);
    };
    callbacks.input = [](const std::string& prompt) {
        std::fwrite(prompt.data(), 1, prompt.size(), stdout);
        std::fflush(stdout);
        return read_answer();
    };
    return callbacks;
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
