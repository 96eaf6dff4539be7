// The roomy-stack threads every host runs programs and handlers on.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "interpreter/stack_guard.h"
#include "platform/main_stack.h"
#include "platform/stack_bounds.h"
#include "vok/threads.h"

namespace vok {
namespace {

std::size_t stack_size_here() {
    const std::optional<platform::StackBounds> bounds = platform::current_stack_bounds();
    return bounds ? bounds->high - bounds->low : 0;
}

TEST(RoomyThread, RunsTheWorkOnAThreadWithTheRoomyStackAndWaitsForIt) {
    std::thread::id ran_on;
    std::size_t stack = 0;
    ASSERT_TRUE(run_on_roomy_thread([&] {
        ran_on = std::this_thread::get_id();
        stack = stack_size_here();
    }));
    EXPECT_NE(ran_on, std::this_thread::get_id());
    EXPECT_GE(stack, ROOMY_STACK_BYTES);
}

TEST(RoomyThread, ADetachedThreadHasTheRoomyStackAndLetsGoOfItsWorkWhenDone) {
    std::promise<std::size_t> stack;
    auto kept = std::make_shared<int>(0);
    std::weak_ptr<int> watch = kept;
    ASSERT_TRUE(start_roomy_thread(
        [&stack, kept = std::move(kept)] { stack.set_value(stack_size_here()); }));
    EXPECT_GE(stack.get_future().get(), ROOMY_STACK_BYTES);
    // The thread destroys its copy of the work as it ends.
    for (int i = 0; i < 2000 && !watch.expired(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(watch.expired());
}

// Goes `levels` frames of 64 KiB deep, each asking the stack checks first as the core does;
// the number of frames that found room.
[[gnu::noinline]] int frames_with_room(int levels) {
    if (levels == 0 || stack_nearly_full(STATEMENT_HEADROOM)) return 0;
    volatile char frame[64 * 1024];
    frame[0] = static_cast<char>(levels);
    return frames_with_room(levels - 1) + (frame[0] == static_cast<char>(levels) ? 1 : 0);
}

// 16 MiB of frames: twice the main thread's usual stack.
constexpr int DEEPER_THAN_A_MAIN_STACK = 256;

// The tests run on the process's main thread.
TEST(RoomyStack, TheMainThreadRunsTheWorkItselfAsDeepAsARoomyThread) {
    std::thread::id ran_on;
    std::size_t stack = 0;
    int frames = 0;
    ASSERT_TRUE(run_with_roomy_stack([&] {
        ran_on = std::this_thread::get_id();
        stack = stack_size_here();
        frames = frames_with_room(DEEPER_THAN_A_MAIN_STACK);
    }));
    if (platform::MAIN_STACK_GROWS) EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_EQ(stack, ROOMY_STACK_BYTES);
    EXPECT_EQ(frames, DEEPER_THAN_A_MAIN_STACK);
    // As deep once more: the stack checks read the bounds again.
    ASSERT_TRUE(run_with_roomy_stack([&] { frames = frames_with_room(DEEPER_THAN_A_MAIN_STACK); }));
    EXPECT_EQ(frames, DEEPER_THAN_A_MAIN_STACK);
}

TEST(RoomyStack, AnotherThreadHandsTheWorkToARoomyThread) {
    std::thread::id caller;
    std::thread::id ran_on;
    std::size_t stack = 0;
    int frames = 0;
    std::thread([&] {
        caller = std::this_thread::get_id();
        EXPECT_TRUE(run_with_roomy_stack([&] {
            ran_on = std::this_thread::get_id();
            stack = stack_size_here();
            frames = frames_with_room(DEEPER_THAN_A_MAIN_STACK);
        }));
    }).join();
    EXPECT_NE(ran_on, caller);
    EXPECT_GE(stack, ROOMY_STACK_BYTES);
    EXPECT_EQ(frames, DEEPER_THAN_A_MAIN_STACK);
}

}  // namespace
}  // namespace vok
