// Whole runs of any bytes. The program is the text before the first NUL byte; the lines after
// it answer `input(...)` and keyboard reads in turn (then the empty text). Pauses return at
// once, and a run ends by interrupt after a fixed number of host callbacks or, for programs
// that never call the host, after a wall-clock budget (see watchdog.h). A run still going
// long after that budget, beyond the time its length allows, ends the process as a finding.
//
// Beyond not crashing, a run may end in an unexpected failure only for the reasons the core
// names itself: nesting too deep and memory exhausted. Any other failure is a C++ exception
// that escaped a statement, which the fuzzer reports.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "model/messages.h"
#include "vok/run.h"
#include "watchdog.h"

namespace {

constexpr int MAX_CALLBACKS = 2000;
constexpr auto BUDGET = std::chrono::milliseconds(100);
// The bound the core puts on nested function calls.
constexpr int CALL_DEPTH_BOUND = 1000;

// Answers, one line each, and the interrupt after too many host calls.
struct Host {
    std::string_view answers;
    std::atomic<bool>* interrupt;
    int calls = 0;

    void count() {
        if (++calls >= MAX_CALLBACKS) *interrupt = true;
    }
    vok::Value answer() {
        count();
        const std::size_t end = std::min(answers.find('\n'), answers.size());
        vok::Value line(answers.substr(0, end));
        answers.remove_prefix(std::min(end + 1, answers.size()));
        return line;
    }
};

vok::Dict host_env(Host& host) {
    vok::Dict env;
    auto answer = [&host](std::span<const vok::Value>) { return host.answer(); };
    auto count = [&host](std::span<const vok::Value>) {
        host.count();
        return vok::Value();
    };
    env.set("_input_cb", vok::Value::callable(answer));
    env.set("_key_read_cb", vok::Value::callable(answer));
    env.set("_print_cb", vok::Value::callable(count));
    env.set("_key_start_cb", vok::Value::callable(count));
    env.set("_key_stop_cb", vok::Value::callable(count));
    return env;
}

bool expected_failure(const std::string& message) {
    using namespace vok::msg;
    return message == runtime_failure(NESTED_TOO_DEEPLY) ||
           message == runtime_failure(calls_nested_too_deeply(CALL_DEPTH_BOUND)) ||
           message.find("内存不足") != std::string::npos;
}

void check(const vok::RunResults& r) {
    if (r.interrupted) return;  // the watchdog's doing
    for (const vok::Diagnostic& d : r.errors) {
        if (d.line != -1) continue;
        if (expected_failure(d.message)) continue;
        std::fprintf(stderr, "unexpected failure: %s\n", d.message.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Watchdog& watchdog = *new Watchdog;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = std::min(bytes.find('\0'), bytes.size());
    Host host{bytes.substr(std::min(nul + 1, size)), nullptr};
    vok::RunControl control;
    std::atomic<bool>& interrupt = watchdog.arm(BUDGET);
    // Reading the program is linear, and the run must stop soon after its interrupt.
    if (warmed_up()) watchdog.arm_linear(size, BUDGET);
    host.interrupt = &interrupt;
    control.interrupt = &interrupt;
    control.sleep = [&host](double) {
        host.count();
        return true;
    };
    const vok::Dict env = host_env(host);
    const vok::RunResults results = vok::run_vok(bytes.substr(0, nul), &env, control);
    watchdog.disarm();
    check(results);
    return 0;
}
