// The queue from a run's workers to the interface thread, with no Qt: several workers printing
// and asking at once while another thread plays the interface thread, as ThreadSanitizer
// watches.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "run/run_queue.h"
#include "run/run_session.h"

namespace vok::run {
namespace {

using namespace std::chrono_literals;

TEST(RunQueue, KeepsEachWorkersOrderAndAnswersInTurn) {
    constexpr int WORKERS = 4;
    constexpr int LINES = 2000;
    std::atomic<int> wakes{0};
    RunQueue queue(100000, [&wakes] { wakes.fetch_add(1); });
    std::atomic<bool> done{false};
    std::vector<std::thread> workers;
    std::vector<std::string> answers(WORKERS);
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&queue, &answers, w] {
            for (int i = 0; i < LINES; ++i) {
                queue.push_line(std::to_string(w) + ":" + std::to_string(i), 30 + w);
                if (i == LINES / 2) {
                    auto answer = queue.push_question("who is " + std::to_string(w));
                    answers[static_cast<std::size_t>(w)] =
                        answer->wait([] { return false; }, 10ms).value_or("none");
                }
            }
        });
    }
    std::map<int, int> next_line;  // worker to the line it should print next
    int questions = 0;
    std::thread interface([&] {
        for (;;) {
            const bool finished = done.load();
            std::vector<RunEvent> events = queue.take();
            if (finished && events.empty()) break;
            for (RunEvent& event : events) {
                if (auto* line = std::get_if<PrintedText>(&event)) {
                    const int w = std::stoi(line->text.substr(0, line->text.find(':')));
                    EXPECT_EQ(line->text, std::to_string(w) + ":" + std::to_string(next_line[w]));
                    EXPECT_EQ(line->color, 30 + w);
                    ++next_line[w];
                } else if (auto* question = std::get_if<InputRequest>(&event)) {
                    ++questions;
                    question->answer->give("answer to " + question->prompt);
                }
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    for (std::thread& worker : workers)
        worker.join();
    done.store(true);
    interface.join();
    for (int w = 0; w < WORKERS; ++w) {
        EXPECT_EQ(next_line[w], LINES);
        EXPECT_EQ(answers[static_cast<std::size_t>(w)], "answer to who is " + std::to_string(w));
    }
    EXPECT_EQ(questions, WORKERS);
    EXPECT_GE(wakes.load(), 1);
    EXPECT_LT(wakes.load(), WORKERS * LINES) << "lines ride along with a pending wake";
}

TEST(RunQueue, AWindowThatCannotKeepUpKeepsTheNewestLines) {
    RunQueue queue(10, nullptr);
    auto answer = queue.push_question("first");
    for (int i = 0; i < 25; ++i)
        queue.push_line(std::to_string(i), std::nullopt);
    const std::vector<RunEvent> events = queue.take();
    ASSERT_TRUE(std::holds_alternative<InputRequest>(events.front())) << "questions are kept";
    std::vector<std::string> lines;
    for (const RunEvent& event : events)
        if (auto* line = std::get_if<PrintedText>(&event)) lines.push_back(line->text);
    ASSERT_GE(lines.size(), 10u);
    ASSERT_LE(lines.size(), 20u);
    EXPECT_EQ(lines.back(), "24");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(std::stoi(lines[i]), std::stoi(lines[i - 1]) + 1);
}

TEST(RunQueue, LongLinesAreCutOnTheWorker) {
    RunQueue queue(10, nullptr);
    queue.push_line(std::string(20000, 'x'), std::nullopt);
    const auto events = queue.take();
    const auto& line = std::get<PrintedText>(events.at(0));
    EXPECT_EQ(line.text,
              std::string(10000, 'x') + "…（这一行太长了，共 20000 个字，这里只显示前 10000 个）");
}

TEST(RunSession, AQuestionEndsWithTheSessionsInterrupt) {
    auto session = std::make_shared<RunSession>(RunKind::program, 1, 100, nullptr, nullptr);
    std::string answer = "unset";
    std::thread worker([&] { answer = session->callbacks().input("name?"); });
    while (session->queue().take().empty())
        std::this_thread::sleep_for(1ms);
    session->interrupt();
    worker.join();
    EXPECT_EQ(answer, "");
}

TEST(RunSession, AQuestionGivesUpAtItsTimeLimit) {
    auto session = std::make_shared<RunSession>(RunKind::program, 1, 100, nullptr, nullptr);
    session->input_limit = 30ms;
    EXPECT_EQ(session->ask("name?"), "");
    const auto events = session->queue().take();
    ASSERT_EQ(events.size(), 1u);
    // Answered after the worker gave up: dropped, harmlessly.
    std::get<InputRequest>(events[0]).answer->give("late");
}

}  // namespace
}  // namespace vok::run
