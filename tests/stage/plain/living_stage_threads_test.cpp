// Glide frames and the touch test on one thread while a click handler and touch handlers change
// the same records on others, with no Qt, as ThreadSanitizer watches.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "manual_clock.h"
#include "stage/glide_sequence.h"
#include "stage/touch_test.h"
#include "vok/kept_run.h"
#include "vok/run.h"

namespace vok::stage {
namespace {

using namespace std::chrono_literals;

constexpr const char* PROGRAM =
    "/being/\n"
    "import sm\n"
    "n = 0\n"
    "/bot/a/txt/\"A\"/x=-200/y=0\n"
    "    for(200):\n"
    "        n = n + 1\n"
    "        /m/b/x=n/y=0\n"
    "/p/b/txt/\"B\"/x=0/y=0\n"
    "/p/t/txt/\"T\"/x=0/y=0\n"
    "/e/t/e/#/h/b/h/#/L/b/L/\n"
    "sm:/m/a/x=200/y=0\n"
    "wait(1)\n";

TEST(LivingStageThreads, FramesTouchesAndHandlersShareTheRecords) {
    const RunResults results = run_vok(PROGRAM);
    ASSERT_TRUE(results.errors.empty()) << results.errors.front().message;
    const std::shared_ptr<KeptRun> kept = results.kept();
    const StageSnapshot first = kept->run_stage();
    ASSERT_EQ(first.moves.size(), 1u);

    std::atomic<bool> gliding{true};
    std::atomic<int> clicks{0};
    std::atomic<int> touches{0};
    std::vector<std::thread> handlers;
    handlers.emplace_back([&] {
        while (gliding.load()) {
            EXPECT_TRUE(kept->run_event("a", EventKind::click).result.ok());
            clicks.fetch_add(1);
        }
    });
    for (int i = 0; i < 2; ++i) {
        handlers.emplace_back([&] {
            while (gliding.load()) {
                EXPECT_TRUE(kept->run_event("t", EventKind::touch).result.ok());
                touches.fetch_add(1);
            }
        });
    }

    testing::ManualClock clock;
    int frames = 0;
    int touched = 0;
    auto sequence = GlideSequence::play(kept, first.moves, clock, [&](StageSnapshot stage) {
        ++frames;
        if (_check_touch(stage.objects)) ++touched;
    });
    while (!sequence->finished()) {
        clock.advance(20ms);
        std::this_thread::sleep_for(1ms);  // let the handlers in between frames
    }
    gliding.store(false);
    for (std::thread& t : handlers)
        t.join();

    EXPECT_EQ(frames, 51);  // 50 frames for the second of the wait, and the sequence's end
    EXPECT_GT(touched, 0);  // b stays near t throughout, whenever it is shown
    EXPECT_GT(clicks.load(), 0);
    EXPECT_GT(touches.load(), 0);
    const StageSnapshot last = kept->stage();
    EXPECT_EQ(last.objects[0].x, 200);
    EXPECT_FALSE(last.objects[1].hidden);
}

}  // namespace
}  // namespace vok::stage
