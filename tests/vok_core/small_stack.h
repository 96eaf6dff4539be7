// Runs a piece of a test on a thread whose stack is as small as a host's may be.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#define VOK_TEST_SMALL_STACK 1
#endif

namespace vok::testing_helpers {

#ifdef VOK_TEST_SMALL_STACK
// Runs `work` on a thread with a stack of `bytes`.
inline void run_on_small_stack(std::size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    const auto entry = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, entry, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}
#endif

}  // namespace vok::testing_helpers
