// The paths a host takes around a run: a whole small stage program, and one click handler.
#include <benchmark/benchmark.h>

#include "vok/vok.h"

namespace {

constexpr const char* STAGE_PROGRAM = R"(/being/
import sm
score = 0
/bot/start/txt/"开始"/x=-150/y=100/c=32
    score = score + 1
    print("score " and score)
    /m/ball/x=10/y=20
/p/ball/txt/"ball"/x=0/y=0/c=33
sm:/m/ball/x=100/y=50
wait(1)
/e/ball/e/#print("touch")
)";

void RunStageProgram(benchmark::State& state) {
    for (auto _ : state) {
        vok::RunResults r = vok::run_vok(STAGE_PROGRAM);
        benchmark::DoNotOptimize(r.buttons->size());
    }
}
BENCHMARK(RunStageProgram);

void RunClickHandler(benchmark::State& state) {
    vok::RunResults r = vok::run_vok(STAGE_PROGRAM);
    for (auto _ : state) {
        vok::EventResults e =
            vok::run_button_event("start", vok::EventKind::click, r.buttons, r.env);
        benchmark::DoNotOptimize(e.output.size());
    }
}
BENCHMARK(RunClickHandler);

}  // namespace

BENCHMARK_MAIN();
