// The roomy-stack threads every host runs programs and handlers on.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <thread>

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

}  // namespace
}  // namespace vok
