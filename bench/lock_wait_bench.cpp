// How long the interface thread waits for the run's lock while a handler spins.
//
// A handler runs `c = c + 1` in a long loop on a worker thread, taking the lock for each
// statement; the main thread takes the lock every 20 ms, as a glide frame does to draw and test
// touches, and records how long it waited. Three rows: the real handler through `KeptRun` with
// the run's fair lock; then the executor's pattern (take the lock, add one to a variable, let
// go) with the fair lock and with a plain std::recursive_mutex, the peer, side by side in the
// same process. Prints the median, 99th percentile and maximum wait and their ratio to the
// frame's 2 ms budget.
//
// Usage: vok_lock_wait_bench [frames]   (default 250 frames, 5 seconds a row)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vok/vok.h"

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr double FRAME_BUDGET_MS = 2.0;
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(20);
// A starved frame cannot end a row, so the worker gives up by itself after this long.
constexpr auto WORKER_DEADLINE = std::chrono::seconds(30);

constexpr const char* SPINNING_PROGRAM =
    "/being/\nc = 0\n/bot/spin/txt/\"spin\"\n    for(100000000):\n        c = c + 1\n";

// The peer: the plain mutex the run's lock replaced, shaped like it for the template below.
struct PlainLock {
    std::recursive_mutex mutex;
    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }
};

struct Waits {
    std::vector<double> ms;  // one per frame, in order
    double at(double fraction) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(fraction * double(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
};

// Takes the lock `frames` times, 20 ms apart, through `take` (which holds it for the time
// `held` runs), and records how long each take waited.
Waits time_frames(int frames, const std::function<void(const std::function<void()>&)>& take) {
    Waits waits;
    auto next = Clock::now() + FRAME_INTERVAL;
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_until(next);
        next += FRAME_INTERVAL;
        const auto asked = Clock::now();
        Clock::time_point got;
        take([&] { got = Clock::now(); });
        waits.ms.push_back(Millis(got - asked).count());
    }
    return waits;
}

void print_row(const char* name, const Waits& waits) {
    const double p50 = waits.at(0.5), p99 = waits.at(0.99), max = waits.at(1.0);
    std::printf("%-34s %9.3f %9.3f %9.3f   %7.2f %7.2f\n", name, p50, p99, max,
                p99 / FRAME_BUDGET_MS, max / FRAME_BUDGET_MS);
}

// The real thing: a click handler of a kept run, spinning until interrupted.
Waits handler_row(int frames) {
    vok::RunControl control;
    control.lock = std::make_shared<vok::RunMutex>();
    const vok::RunResults results = vok::run_vok(SPINNING_PROGRAM, nullptr, control);
    if (!results.errors.empty()) {
        std::fprintf(stderr, "the spinning program did not run: %s\n",
                     results.errors.front().message.c_str());
        std::exit(1);
    }
    const vok::KeptRun kept(results, control);
    std::atomic<bool> stop{false};
    std::thread worker([&] { kept.run_event("spin", vok::EventKind::click, &stop); });
    std::this_thread::sleep_for(FRAME_INTERVAL);  // let the loop get going
    Waits waits = time_frames(frames, [&](const std::function<void()>& held) {
        kept.with_lock([&](vok::Dict&, vok::List&) { held(); });
    });
    stop.store(true);
    worker.join();
    return waits;
}

// The executor's pattern on a lock of type L: take it, add one to a variable, let go.
template <class L>
Waits pattern_row(int frames) {
    L lock;
    vok::Dict env;
    env.set("c", vok::Value(0));
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        const auto deadline = Clock::now() + WORKER_DEADLINE;
        while (!stop.load(std::memory_order_relaxed) && Clock::now() < deadline) {
            std::lock_guard guard(lock);
            env.set("c", vok::Value(env.get("c").as_small() + 1));
        }
    });
    std::this_thread::sleep_for(FRAME_INTERVAL);
    Waits waits = time_frames(frames, [&](const std::function<void()>& held) {
        std::lock_guard guard(lock);
        held();
    });
    stop.store(true);
    worker.join();
    return waits;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 250;
    std::printf("Waits of %d frames, 20 ms apart, for the run's lock while a handler spins\n",
                frames);
    std::printf("%-34s %9s %9s %9s   %7s %7s\n", "", "p50 ms", "p99 ms", "max ms", "p99/2ms",
                "max/2ms");
    print_row("handler, run lock (fair)", handler_row(frames));
    const Waits fair = pattern_row<vok::RunMutex>(frames);
    print_row("lock-add-unlock, run lock (fair)", fair);
    const Waits plain = pattern_row<PlainLock>(frames);
    print_row("lock-add-unlock, recursive_mutex", plain);
    std::printf("plain / fair: p99 %.1fx, max %.1fx\n", plain.at(0.99) / fair.at(0.99),
                plain.at(1.0) / fair.at(1.0));
    return 0;
}
