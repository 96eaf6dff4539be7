// What the workbench does from its threads: click and touch handlers of one run fired from
// several threads against the shared environment and records, the host's own thread reading
// them, all with the host lock. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;

TEST(Concurrency, HandlersOnSeveralThreadsShareTheEnvironmentUnderTheHostLock) {
    RunLock host_lock = std::make_shared<RunMutex>();
    RunControl control;
    control.lock = host_lock;
    RunResults r = run_vok(
        "/being/\nn = 0\nt = 0\nL = []\n/bot/a/txt/\"A\"\n    n = n + 1\n    /str/L/and/n\n"
        "/bot/b/txt/\"B\"/x=10\n    n = n + 1\n    /h/a/h/\n    /L/a/L/\n"
        "/bot/c/txt/\"C\"\n/e/c/e/#t = t + 1",
        nullptr, control);
    ASSERT_EQ(errors_of(r), "");
    constexpr int PASSES = 300;
    const auto fire = [&](std::string name, EventKind kind) {
        std::string errors;
        for (int i = 0; i < PASSES; ++i) {
            EventResults e = run_button_event(name, kind, r.buttons, r.env, control);
            if (!e.result.ok())
                errors += name + " " + std::string(event_kind_name(kind)) + " failed; ";
        }
        return errors;
    };
    std::vector<std::future<std::string>> threads;
    threads.push_back(std::async(std::launch::async, fire, "a", EventKind::click));
    threads.push_back(std::async(std::launch::async, fire, "b", EventKind::click));
    threads.push_back(std::async(std::launch::async, fire, "c", EventKind::touch));
    threads.push_back(std::async(std::launch::async, [&] {
        std::string errors;
        for (int i = 0; i < PASSES; ++i) {  // the host reads records and names as it draws
            std::lock_guard lock(*host_lock);
            for (const Value& record : *r.buttons)
                if (!record.is_dict() || !record.dict().contains("x")) errors += "record; ";
            if (get_touch_names(*r.buttons) != std::vector<std::string>{"c"}) errors += "touch; ";
        }
        return errors;
    }));
    for (auto& thread : threads)
        EXPECT_EQ(thread.get(), "");
    EXPECT_EQ(r.env->get("n").as_small(), 2 * PASSES);
    EXPECT_EQ(r.env->get("t").as_small(), PASSES);
    EXPECT_EQ(r.env->get("L").list().size(), static_cast<std::size_t>(PASSES));
}

}  // namespace
}  // namespace vok
