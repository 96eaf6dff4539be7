// The run's lock: recursion, try_lock, waiting threads served in the order they came, and many
// threads taking it at once (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "vok/run_mutex.h"

namespace vok {
namespace {

// Waits until `count` threads hold or wait for the lock.
void wait_for_queue(const RunMutex& lock, std::uint32_t count) {
    while (lock.queued() != count)
        std::this_thread::yield();
}

bool try_from_another_thread(RunMutex& lock) {
    return std::async(std::launch::async,
                      [&] {
                          if (!lock.try_lock()) return false;
                          lock.unlock();
                          return true;
                      })
        .get();
}

TEST(RunMutex, TheOwnerTakesItAgainAndOthersWaitUntilTheLastLevelIsLetGo) {
    RunMutex lock;
    lock.lock();
    lock.lock();
    ASSERT_TRUE(lock.try_lock());
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(try_from_another_thread(lock)) << "one level is still held";
    lock.unlock();
    EXPECT_TRUE(try_from_another_thread(lock));
}

TEST(RunMutex, TryLockTakesAFreeLockAndFailsOnAHeldOne) {
    RunMutex lock;
    ASSERT_TRUE(lock.try_lock());
    EXPECT_FALSE(try_from_another_thread(lock));
    lock.unlock();
    EXPECT_TRUE(try_from_another_thread(lock));
    EXPECT_EQ(lock.queued(), 0u);
}

TEST(RunMutex, ALetGoLockBelongsToTheWaitingThreadBeforeItEvenWakes) {
    RunMutex lock;
    lock.lock();
    std::atomic<bool> release{false};
    std::thread waiter([&] {
        std::lock_guard guard(lock);
        while (!release.load())
            std::this_thread::yield();
    });
    wait_for_queue(lock, 2);
    lock.unlock();
    EXPECT_FALSE(lock.try_lock()) << "try_lock jumped the queue";
    release.store(true);
    waiter.join();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST(RunMutex, WaitingThreadsGetTheLockInTheOrderTheyAskedForIt) {
    constexpr int WAITERS = 6;
    RunMutex lock;
    std::vector<int> order;  // guarded by lock
    lock.lock();
    std::vector<std::thread> threads;
    for (int i = 0; i < WAITERS; ++i) {
        threads.emplace_back([&, i] {
            std::lock_guard guard(lock);
            order.push_back(i);
        });
        wait_for_queue(lock, static_cast<std::uint32_t>(i + 2));
    }
    lock.unlock();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// The case a glide frame meets: a handler lets go between statements and asks again at once.
TEST(RunMutex, AThreadThatLetsGoAndAsksAgainQueuesBehindTheWaitingThread) {
    RunMutex lock;
    std::atomic<bool> worker_relocked{false};
    std::atomic<bool> worker_holds{false};
    std::thread worker([&] {
        lock.lock();
        worker_holds.store(true);
        wait_for_queue(lock, 2);
        lock.unlock();
        lock.lock();
        worker_relocked.store(true);
        lock.unlock();
    });
    while (!worker_holds.load())
        std::this_thread::yield();
    lock.lock();
    EXPECT_FALSE(worker_relocked.load());
    lock.unlock();
    worker.join();
    EXPECT_TRUE(worker_relocked.load());
}

// Several threads take the lock plainly, recursively and by try_lock; nobody is ever inside
// beside another thread and no increment is lost.
TEST(Concurrency, RunMutexKeepsOneThreadInsideUnderContention) {
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    RunMutex lock;
    long counter = 0;  // guarded by lock
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    const auto critical = [&] {
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        ++counter;
        inside.fetch_sub(1);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < ROUNDS; ++i) {
                if ((i + t) % 3 == 0) {
                    std::lock_guard outer(lock);
                    std::lock_guard inner(lock);
                    critical();
                } else if ((i + t) % 3 == 1) {
                    while (!lock.try_lock())
                        std::this_thread::yield();
                    critical();
                    lock.unlock();
                } else {
                    std::lock_guard guard(lock);
                    critical();
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, long{THREADS} * ROUNDS);
    EXPECT_EQ(lock.queued(), 0u);
}

}  // namespace
}  // namespace vok
