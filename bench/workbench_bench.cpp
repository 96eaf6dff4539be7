// The workbench's speed: redrawing a stage of 500 objects (a glide redraws it every 20 ms), one
// whole glide frame and the touch test on such a stage, a stage's first drawing, start-up to
// the first painted window, and how long ▶ holds the interface thread for a program of 200,000
// lines (it used to parse it there first; the parse alone is measured beside it as the peer).
// Each reports its ratio to its budget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "app/vok_editor.h"
#include "editor/editor_column.h"
#include "project/recovery.h"
#include "run/run_controller.h"
#include "run/workers.h"
#include "stage/glide_sequence.h"
#include "stage/stage_colors.h"
#include "stage/stage_view.h"
#include "stage/touch_test.h"
#include "ui/dialogs.h"
#include "vok/kept_run.h"
#include "vok/parser.h"
#include "vok/run.h"

namespace {

constexpr double REDRAW_BUDGET_MS = 5.0;
constexpr double STARTUP_BUDGET_MS = 1000.0;
constexpr double FIRST_DRAWING_BUDGET_MS = 250.0;
constexpr double RUN_PRESS_BUDGET_MS = 16.0;  // one frame at 60 Hz
constexpr double TOUCH_TEST_BUDGET_MS = 0.5;
constexpr int TOUCH_TARGETS = 50;
constexpr int OBJECTS = 500;
constexpr int LONG_PROGRAM_LINES = 200000;

vok::stage::StageScene scene(int frame, int objects = OBJECTS) {
    vok::stage::StageScene scene;
    for (int i = 0; i < objects; ++i) {
        vok::StageObject o;
        o.name = "bot" + std::to_string(i);
        o.caption = "按钮 " + std::to_string(i);
        o.color = 30 + i % 8;
        o.x = (i * 37 + frame) % 480 - 240;
        o.y = (i * 53 + frame) % 360 - 180;
        o.clickable = i % 5 != 0;
        scene.objects.push_back(std::move(o));
    }
    return scene;
}

// One redraw as the user sees it: the buttons updated and the canvas painted.
void redraw(vok::stage::StageView& view, int frame) {
    view.render_bots(scene(frame));
    view.repaint();
}

void BM_RenderBots500(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    vok::stage::StageView view;
    view.resize(480, 360);
    view.show();
    redraw(view, 0);
    int frame = 0;
    for (auto _ : state)
        redraw(view, moving ? ++frame : 0);
    state.SetLabel(moving ? "every object moves" : "nothing changed");
}
BENCHMARK(BM_RenderBots500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A clock that jumps to the next frame at once.
class JumpingClock : public vok::stage::FrameClock {
  public:
    void after(std::chrono::milliseconds, std::function<void()> work) override {
        next_ = std::move(work);
    }
    void tick() {
        if (auto work = std::exchange(next_, {})) work();
    }

  private:
    std::function<void()> next_;
};

// A run's stage of 500 objects, every tenth with a touch handler, and one object gliding.
std::shared_ptr<vok::KeptRun> crowded_run() {
    std::ostringstream program;
    program << "/being/\nimport sm\n";
    for (int i = 0; i < OBJECTS; ++i) {
        program << "/p/o" << i << "/txt/\"" << i << "\"/x=" << (i * 37) % 480 - 240
                << "/y=" << (i * 53) % 360 - 180 << '\n';
        if (i % (OBJECTS / TOUCH_TARGETS) == 0) program << "/e/o" << i << "/e/#print(\"t\")\n";
    }
    program << "sm:/m/o1/x=240/y=180\nwait(3600)\n";
    return vok::run_vok(program.str()).kept();
}

// One glide frame as the window plays it: the record moved and the stage read under the lock,
// the buttons updated and painted, the touch test.
void BM_GlideFrame500(benchmark::State& state) {
    const std::shared_ptr<vok::KeptRun> kept = crowded_run();
    vok::stage::StageView view;
    view.resize(480, 360);
    view.show();
    JumpingClock clock;
    std::size_t touched = 0;
    auto glide = vok::stage::GlideSequence::play(
        kept, kept->run_stage().moves, clock, [&](vok::StageSnapshot stage) {
            vok::stage::StageScene scene;
            scene.objects = std::move(stage.objects);
            touched += vok::stage::_check_touch(scene.objects).has_value();
            view.render_bots(scene);
            view.repaint();
        });
    for (auto _ : state)
        clock.tick();
    benchmark::DoNotOptimize(touched);
    state.SetLabel("move, read, draw and touch test");
}
BENCHMARK(BM_GlideFrame500)->Unit(benchmark::kMillisecond);

// The touch test at its slowest: no object near any of the 50 targets, so every pair is tried.
void BM_TouchTest500With50Targets(benchmark::State& state) {
    std::vector<vok::StageObject> objects = scene(0).objects;
    for (int i = 0; i < TOUCH_TARGETS; ++i) {
        vok::StageObject& target = objects[static_cast<std::size_t>(i * (OBJECTS / TOUCH_TARGETS))];
        target.touch_statements = 1;
        target.x = 0;
        target.y = 1000 + 60 * i;  // apart from everything else
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(vok::stage::_check_touch(objects));
    state.SetLabel("every pair tried");
}
BENCHMARK(BM_TouchTest500With50Targets)->Unit(benchmark::kMillisecond);

// A stage's first drawing, when every object needs its button made: the fullest stage drawn
// must still come up without a noticeable wait.
void BM_FirstDrawing(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        vok::stage::StageView view;
        view.resize(480, 360);
        view.show();
        view.render_bots(scene(0, objects));
        view.repaint();
    }
}
BENCHMARK(BM_FirstDrawing)
    ->Arg(OBJECTS)
    ->Arg(vok::stage::StageView::MOST_DRAWN)
    ->Unit(benchmark::kMillisecond);

// The plain way, for comparison: every redraw destroys every button and makes it anew, each
// with its own style sheet.
void BM_RecreateEveryButton500(benchmark::State& state) {
    QWidget canvas;
    canvas.resize(480, 360);
    canvas.show();
    QFont font = canvas.font();
    font.setBold(true);
    int frame = 0;
    for (auto _ : state) {
        qDeleteAll(canvas.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly));
        for (const vok::StageObject& o : scene(++frame).objects) {
            auto* button = new QPushButton(QString::fromStdString(o.caption), &canvas);
            button->setFont(font);
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                    .arg(vok::stage::_color_code_to_hex(o.color)));
            button->setEnabled(o.clickable);
            button->adjustSize();
            button->move(static_cast<int>(240 + o.x), static_cast<int>(180 - o.y));
            button->show();
        }
        canvas.repaint();
    }
    state.SetLabel("every button made anew");
}
BENCHMARK(BM_RecreateEveryButton500)->Unit(benchmark::kMillisecond);

// Watches for the window's first paint.
class FirstPaint : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void BM_StartupToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        FirstPaint watcher;
        QElapsedTimer clock;
        clock.start();
        vok::app::VOKEditor window;
        window.installEventFilter(&watcher);
        window.run();
        while (!watcher.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        while (window.runner()->_running())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A program of 200,000 lines: buttons, prints and sums, then a wait so each run is still going
// when the next press is timed.
QString long_program() {
    QString text = "/being/\n";
    for (int i = 0; i < LONG_PROGRAM_LINES / 4; ++i) {
        text += QStringLiteral(
                    "a%1 = %1\nb%1 = a%1 + 1\nprint(\"line %1\") c=32\n"
                    "/bot/btn%1/txt/\"B\"/x=10/y=20/c=33\n")
                    .arg(i);
    }
    return text;
}

// What ▶ costs the interface thread: the press returns; the parse and the run are the worker's.
void BM_RunPressOf200kLines(benchmark::State& state) {
    const QString program = long_program();
    vok::app::VOKEditor window;
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        while (window.runner()->_running())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        window.editor_column()->set_code(program);
        state.ResumeTiming();
        window.run_code();
    }
    window.runner()->stop();
    while (window.runner()->_running())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetLabel("the press alone; the worker parses");
}
BENCHMARK(BM_RunPressOf200kLines)->Iterations(3)->Unit(benchmark::kMillisecond);

// The peer: the parse the interface thread used to do before every run.
void BM_ParseOf200kLinesPeer(benchmark::State& state) {
    const std::string program = long_program().toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(vok::parse(program));
    state.SetLabel("the parse ▶ used to do on the interface thread");
}
BENCHMARK(BM_ParseOf200kLinesPeer)->Iterations(3)->Unit(benchmark::kMillisecond);

double budget_of(const std::string& benchmark) {
    if (benchmark.find("RunPress") != std::string::npos) return RUN_PRESS_BUDGET_MS;
    if (benchmark.find("Peer") != std::string::npos) return RUN_PRESS_BUDGET_MS;
    if (benchmark.find("Startup") != std::string::npos) return STARTUP_BUDGET_MS;
    if (benchmark.find("FirstDrawing") != std::string::npos) return FIRST_DRAWING_BUDGET_MS;
    if (benchmark.find("TouchTest") != std::string::npos) return TOUCH_TEST_BUDGET_MS;
    return REDRAW_BUDGET_MS;
}

// Prints each result's ratio to its budget beside Google Benchmark's own table.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double ms = run.GetAdjustedRealTime();  // in the benchmark's unit, ms
            const double budget = budget_of(run.benchmark_name());
            GetOutputStream() << "  " << run.benchmark_name() << ": " << ms
                              << " ms = " << ms / budget << " of its " << budget << " ms budget\n";
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The windows it opens keep unsaved text in the workbench's folders: Qt's test folders, so
    // that a user's own unsaved work is neither offered to them (a question no one answers
    // here) nor overwritten, emptied first of what an earlier run left.
    QStandardPaths::setTestModeEnabled(true);
    QDir(vok::project::Recovery::default_folder()).removeRecursively();
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    vok::run::workers::wait_idle(std::chrono::seconds(5));
    return 0;
}
