#include "terminal.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "vok/model.h"

namespace vok::cli {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void on_interrupt(int) {
    if (interrupted.exchange(true)) _exit(130);
}

// One line from standard input without its line end; the empty text at end of input, or
// when the read is interrupted.
std::string read_answer() {
    std::string line;
    if (!std::getline(std::cin, line)) {
        std::cin.clear();
        return {};
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string prompt_of(std::span<const Value> args) {
    return !args.empty() && args[0].is_text() ? args[0].text() : std::string();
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

Dict terminal_callbacks(bool color) {
    Dict callbacks;
    // A terminal sees each line at once; a file or pipe gets the lines in blocks, which is
    // what makes printing a million lines cheap.
    const bool each_line = isatty(STDOUT_FILENO);
    callbacks.set("_print_cb", Value::callable([color, each_line](std::span<const Value> args) {
                      const std::string text =
                          !args.empty() && args[0].is_text() ? args[0].text() : std::string();
                      std::optional<int> code;
                      if (args.size() > 1 && args[1].is_small())
                          code = static_cast<int>(args[1].as_small());
                      const std::string shown = color ? Color::apply(text, code) : text;
                      std::fwrite(shown.data(), 1, shown.size(), stdout);
                      std::fputc('\n', stdout);
                      if (each_line) std::fflush(stdout);
                      return Value();
                  }));
    callbacks.set("_input_cb", Value::callable([](std::span<const Value> args) {
                      const std::string prompt = prompt_of(args);
                      std::fwrite(prompt.data(), 1, prompt.size(), stdout);
                      std::fflush(stdout);
                      return Value(read_answer());
                  }));
    return callbacks;
}

Dict json_callbacks() {
    Dict callbacks;
    callbacks.set("_input_cb", Value::callable([](std::span<const Value> args) {
                      const std::string prompt = prompt_of(args);
                      if (isatty(STDIN_FILENO)) {
                          std::fwrite(prompt.data(), 1, prompt.size(), stderr);
                          std::fflush(stderr);
                      }
                      return Value(read_answer());
                  }));
    return callbacks;
}

}  // namespace vok::cli
