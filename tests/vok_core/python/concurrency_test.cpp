// Parses and runs on several threads at once: a library loads once, and the registry lock, a
// run's host lock and Python's own lock never wait on each other in a circle.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include "library_fixture.h"

namespace vok::testing {
namespace {

using Concurrency = LibraryTest;

// Waits for every task; a task that never ends means a deadlock, which would hang the suite.
template <class T>
void finish_all(std::vector<std::future<T>>& tasks) {
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i].wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "thread " << i << " is stuck: deadlock";
            std::fflush(stdout);
            remove_temp_folders();  // no destructor runs after _Exit
            std::_Exit(1);
        }
}

std::size_t lines_in(const fs::path& file) {
    std::ifstream in(file);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

TEST_F(Concurrency, TwoParsesImportingOneLibraryLoadItOnce) {
    const std::string name = unique_name("shared");
    const fs::path loads = cwd() / "loads.txt";
    write_library(name,
                  "import time\n"
                  "with open(r'''" +
                      loads.string() +
                      "''', 'a') as f:\n"
                      "    f.write('loaded\\n')\n"
                      "time.sleep(0.3)\n"
                      "def parse_line(text, line, sm_imported):\n"
                      "    return {'type': 'PRINT', 'text': 'ok'}, None\n");
    const std::string program = "/being/\nimport " + name + "\nanything";
    std::vector<std::future<bool>> parses;
    for (int i = 0; i < 2; ++i)
        parses.push_back(std::async(std::launch::async, [&] { return parse(program).ok(); }));
    finish_all(parses);
    for (auto& p : parses)
        EXPECT_TRUE(p.get());
    EXPECT_EQ(lines_in(loads), 1u);
}

TEST_F(Concurrency, RunsHostLocksAndParsesTogether) {
    const std::string busy = unique_name("busy");
    write_library(busy,
                  "def parse_line(text, line, sm_imported):\n"
                  "    if text.startswith('work '):\n"
                  "        return {'n': int(text[5:])}, None\n"
                  "    return None, None\n"
                  "def execute(stmt, env, registry, moves, output):\n"
                  "    env['total'] = env.get('total', 0) + sum(range(stmt.n))\n");
    RunLock host_lock = std::make_shared<RunMutex>();
    RunControl control;
    control.lock = host_lock;
    std::vector<std::future<std::string>> tasks;
    for (int t = 0; t < 2; ++t)
        tasks.push_back(std::async(std::launch::async, [&] {
            std::string errors;
            for (int i = 0; i < 20; ++i) {
                RunResults r =
                    run_vok("/being/\nimport " + busy + "\nwork 20000\nwork 30000\nprint(total)",
                            nullptr, control);
                errors += errors_of(r);
                if (shown(r.output) != "649975000") errors += "wrong total " + shown(r.output);
            }
            return errors;
        }));
    tasks.push_back(std::async(std::launch::async, [&] {
        std::string errors;
        for (int i = 0; i < 20; ++i) {  // new libraries load while the runs hold the GIL
            const std::string name = unique_name("fresh");
            write_library(name,
                          "def parse_line(text, line, sm_imported):\n    return None, None\n");
            errors += errors_of(parse("/being/\nimport " + name).errors);
        }
        return errors;
    }));
    tasks.push_back(std::async(std::launch::async, [&] {
        for (int i = 0; i < 200; ++i) {  // the host's own thread touching shared state
            std::lock_guard lock(*host_lock);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::string();
    }));
    finish_all(tasks);
    for (auto& task : tasks)
        EXPECT_EQ(task.get(), "");
}

// A library that asks the host for input while the host's own thread needs the run's lock
// before it can answer (a window that paints the stage first): the run must not hold the lock
// while the library runs, or neither side ever goes on.
TEST_F(Concurrency, ALibraryCallingTheHostWhileTheHostTakesTheLockFinishes) {
    const std::string asker = unique_name("asker");
    write_library(
        asker,
        "def parse_line(text, line, sm_imported):\n"
        "    return ({'q': text[4:]}, None) if text.startswith('ask ') else (None, None)\n"
        "def execute(stmt, env, registry, moves, output):\n"
        "    env['answer'] = env['_input_cb'](stmt.q)\n");
    RunControl control;
    control.lock = std::make_shared<RunMutex>();
    control.callbacks.input = [&](const std::string& prompt) {
        return std::async(std::launch::async,
                          [&] {
                              std::lock_guard painting(*control.lock);
                              return prompt + "!";
                          })
            .get();
    };
    std::vector<std::future<RunResults>> run;
    run.push_back(std::async(std::launch::async, [&] {
        return run_vok("/being/\nimport " + asker + "\nask 你好\nprint(answer)", nullptr, control);
    }));
    finish_all(run);
    const RunResults r = run[0].get();
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "你好!");
}

// A thread the library starts keeps changing a list while the program appends to it: every
// access through a view takes the run's lock, so nothing is torn, whatever the host gave.
TEST_F(Concurrency, AThreadALibraryStartsCannotTearAListTheRunWalks) {
    const std::string spinner = unique_name("spinner");
    write_library(
        spinner,
        "import threading\n"
        "def parse_line(text, line, sm_imported):\n"
        "    return ({}, None) if text == 'spin' else (None, None)\n"
        "def churn(items, stop):\n"
        "    while not stop.is_set():\n"
        "        items.append(1)\n"
        "        items.append([2, 3])\n"
        "        if len(items) > 50:\n"
        "            items.clear()\n"
        "def execute(stmt, env, registry, moves, output):\n"
        "    stop = threading.Event()\n"
        "    env['_stop'] = stop.set\n"
        "    threading.Thread(target=churn, args=(env['L'], stop), daemon=True).start()\n");
    const std::string program = "/being/\nimport " + spinner +
                                "\nL = [0]\nspin\nfor(10000):\n    /str/L/and/5\n    n = /len/L";
    for (int pass = 0; pass < 3; ++pass) {
        const RunResults r = run_vok(program);
        EXPECT_EQ(errors_of(r), "");
        ASSERT_TRUE(r.lock);  // made for the library, so the host can go on guarding
        const Value stop = [&] {
            std::lock_guard guard(*r.lock);
            return r.env->get("_stop");
        }();
        ASSERT_TRUE(stop.is_callable());
        stop.callable().call({});
    }
}

}  // namespace
}  // namespace vok::testing
