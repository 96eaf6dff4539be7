// A program run from the window's side: live lines, the final words, the busy notice and the
// stop control, the preliminary stage, input and keyboard capture.
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <mutex>
#include "qt_suite.h"

#include "app/window_run_display.h"
#include "run/keys/key_capture.h"
#include "run/run_controller.h"
#include "run/workers.h"
#include "stage/stage_button.h"
#include "stage/stage_model.h"
#include "stage/stage_view.h"
#include "ui/fake_dialogs.h"
#include "ui/input_asker.h"
#include "ui/output_pane.h"

using vok::run::RunController;

namespace {

constexpr int RUN_TIMEOUT_MS = 20000;

// The window's parts that a run uses, without the window.
struct Bench {
    vok::testing::FakeDialogs dialogs;
    QWidget window;
    vok::ui::OutputPane* output = new vok::ui::OutputPane(&window);
    vok::stage::StageView* stage = new vok::stage::StageView(&window);
    vok::stage::StageModel model;
    vok::ui::InputAsker asker{&window, "VOK 输入"};
    vok::run::KeyCapture keys;
    vok::app::WindowRunDisplay display{*output, model, asker};
    RunController runner{display, keys};

    Bench() {
        stage->resize(480, 360);
        QObject::connect(&model, &vok::stage::StageModel::changed,
                         [this] { stage->render_bots(model.scene()); });
        QObject::connect(&asker, &vok::ui::InputAsker::stop_requested, &runner,
                         &RunController::stop);
        QObject::connect(stage, &vok::stage::StageView::objects_left_out, [this](qsizetype n) {
            display.note_crowd(n, vok::stage::StageView::MOST_DRAWN);
        });
    }

    bool run(const char* program, const QString& folder = {}) {
        runner.run_code(QString::fromUtf8(program), folder);
        return QTest::qWaitFor([this] { return !runner._running(); }, RUN_TIMEOUT_MS);
    }
    QStringList lines() const { return output->toPlainText().split('\n'); }
    // The colour of the pane's line that reads `text`.
    QColor colour_of(const QString& text) const {
        for (QTextBlock b = output->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text() == text) return b.begin().fragment().charFormat().foreground().color();
        }
        return {};
    }
};

}  // namespace

class Run : public QObject {
    Q_OBJECT
  private slots:
    void successfulRunWithoutOutput();
    void printedLinesInTheirColours_data();
    void printedLinesInTheirColours();
    void diagnosticsWithTheirLines();
    void diagnosticWithoutLineHasNoPrefix();
    void liveLinesPrecedeTheFinalLines();
    void aFloodKeepsTheNewestLinesInOrder();
    void aCrowdedStageIsNotedOnce();
    void aHugeLineIsCutAndTheRunGoesOn();
    void busyNoticeAndStopControl();
    void preliminaryButtonsShowAtOnce();
    void programWithDiagnosticsDrawsNothing();
    void inputDialog_data();
    void inputDialog();
    void questionsAreAskedOneAtATimeInOrder();
    void stopFromTheQuestionEndsTheRun();
    void aSlowLibraryNeverHoldsTheWindow();
    void linesOfAnEarlierRunStayOut();
    void aHandlerRunPrintsAndEnds();
    void clicksFollowTheBusyRuleAndStopEndsThemAll();
    void touchHandlerRunsAreBounded();
    void stopShowsForAHandlerThatGoesOn();
    void musicIsPlayedFromTheProgramsFolder();
    void captureEndsWithTheRun();
    void stageAfterTheRunFollowsInstantMoves();
    void shippedMoveLibraryMovesAsTheLanguageDoes();
};

void Run::successfulRunWithoutOutput() {
    Bench bench;
    QVERIFY(bench.run("/being/\n^nothing^"));
    QCOMPARE(bench.lines(), QStringList({"⏳ 运行中...", "", "✓ 程序运行完毕", "", "✅ 运行成功"}));
    QCOMPARE(bench.colour_of("✓ 程序运行完毕"), QColor("#6a9955"));
    QCOMPARE(bench.colour_of("⏳ 运行中..."), QColor("#888888"));
}

void Run::printedLinesInTheirColours_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("colour");
    QTest::newRow("no colour") << "print(\"plain\")"
                               << "plain"
                               << "#d4d4d4";
    QTest::newRow("30") << "print(\"grey\")c=30"
                        << "grey"
                        << "#c0c0c0";
    QTest::newRow("31") << "print(\"red\")c=31"
                        << "red"
                        << "#f44747";
    QTest::newRow("32") << "print(\"green\")c=32"
                        << "green"
                        << "#6a9955";
    QTest::newRow("33") << "print(\"yellow\")c=33"
                        << "yellow"
                        << "#dcdcaa";
    QTest::newRow("34") << "print(\"blue\")c=34"
                        << "blue"
                        << "#569cd6";
    QTest::newRow("35") << "print(\"purple\")c=35"
                        << "purple"
                        << "#c586c0";
    QTest::newRow("36") << "print(\"cyan\")c=36"
                        << "cyan"
                        << "#4ec9b0";
    QTest::newRow("37") << "print(\"white\")c=37"
                        << "white"
                        << "#c0c0c0";
}

void Run::printedLinesInTheirColours() {
    QFETCH(QString, statement);
    QFETCH(QString, shown);
    QFETCH(QString, colour);
    Bench bench;
    QVERIFY(bench.run(("/being/\n" + statement).toUtf8().constData()));
    QCOMPARE(bench.lines().at(1), shown);
    QCOMPARE(bench.colour_of(shown), QColor(colour));
}

void Run::diagnosticsWithTheirLines() {
    Bench bench;
    QVERIFY(bench.run("/being/\nprint(\"a\")\nthis is not vok\nneither is this"));
    const QStringList lines = bench.lines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QString("⏳ 运行中..."));
    QVERIFY2(lines.at(1).startsWith("[第 3 行] "), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).startsWith("[第 4 行] "), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QString("❌ 运行出错"));
    QCOMPARE(bench.colour_of(lines.at(1)), QColor("#f44747"));
    QCOMPARE(bench.colour_of("❌ 运行出错"), QColor("#f44747"));
    QVERIFY(bench.runner.kept()->buttons()->empty());
}

void Run::diagnosticWithoutLineHasNoPrefix() {
    Bench bench;
    bench.runner.run_code("/being/\nwait(60)", {});
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QCOMPARE(bench.lines(), QStringList({"⏳ 运行中...", "用户中断 (■ 停止)", "❌ 运行出错"}));
    QVERIFY2(bench.runner.kept()->env(), "a failed run keeps an empty environment");
}

void Run::liveLinesPrecedeTheFinalLines() {
    Bench bench;
    QVERIFY(bench.run("/being/\nfor(500):\n    print(\"line\")c=34\nprint(\"last\")"));
    const QStringList lines = bench.lines();
    QCOMPARE(lines.size(), 1 + 501 + 4);
    QCOMPARE(lines.count("line"), 500);
    QCOMPARE(lines.at(501), QString("last"));
    QCOMPARE(lines.mid(502), QStringList({"", "✓ 程序运行完毕", "", "✅ 运行成功"}));
}

void Run::aFloodKeepsTheNewestLinesInOrder() {
    Bench bench;
    QVERIFY(
        bench.run("/being/\nn = 0\nfor(30):\n    for(1000):\n        n = n + 1\n"
                  "        print(n)\nprint(\"last\")"));
    const QStringList lines = bench.lines();
    QCOMPARE(lines.size(), vok::ui::OutputPane::LINES_KEPT);
    QCOMPARE(lines.mid(lines.size() - 5),
             QStringList({"last", "", "✓ 程序运行完毕", "", "✅ 运行成功"}));
    const QStringList numbers = lines.mid(0, lines.size() - 5);
    QCOMPARE(numbers.last(), QString("30000"));
    for (qsizetype i = 1; i < numbers.size(); ++i)
        QCOMPARE(numbers[i].toInt(), numbers[i - 1].toInt() + 1);
}

void Run::aCrowdedStageIsNotedOnce() {
    Bench bench;
    QVERIFY(bench.run("/being/\nfor(3):\n    for(1000):\n        /bot/b/txt/\"x\""));
    QCOMPARE(bench.lines().count("舞台上的对象太多（3000 个），只画出了最上面的 2000 个"), 1);
    bench.runner.render_kept();
    QCOMPARE(bench.lines().count("舞台上的对象太多（3000 个），只画出了最上面的 2000 个"), 1);
}

void Run::aHugeLineIsCutAndTheRunGoesOn() {
    Bench bench;
    QVERIFY(bench.run("/being/\ns = \"x\"\nfor(22):\n    s = s and s\nprint(s)\nprint(\"after\")"));
    const QStringList lines = bench.lines();
    QVERIFY(lines.at(1).endsWith("…（这一行太长了，共 4194304 个字，这里只显示前 10000 个）"));
    QCOMPARE(lines.at(2), QString("after"));
}

void Run::busyNoticeAndStopControl() {
    Bench bench;
    QSignalSpy busy(&bench.runner, &RunController::busy_changed);
    bench.runner.run_code("/being/\nprint(\"started\")\nwait(60)\nprint(\"never\")", {});
    QVERIFY(bench.runner._running());
    QTRY_VERIFY_WITH_TIMEOUT(bench.lines().contains("started"), RUN_TIMEOUT_MS);
    bench.runner.run_code("/being/\nprint(\"second\")", {});
    QCOMPARE(bench.lines().last(), QString("⚠️ 程序还在运行中，请稍候"));
    QCOMPARE(bench.colour_of("⚠️ 程序还在运行中，请稍候"), QColor("#888888"));
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QCOMPARE(bench.lines().mid(bench.lines().size() - 2),
             QStringList({"用户中断 (■ 停止)", "❌ 运行出错"}));
    QVERIFY(!bench.lines().contains("second"));
    QVERIFY(!bench.lines().contains("never"));
    QCOMPARE(busy.count(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QVERIFY(bench.run("/being/\nprint(\"again\")"));
    QVERIFY2(bench.lines().contains("again"), "a stopped run leaves nothing behind");
}

void Run::preliminaryButtonsShowAtOnce() {
    Bench bench;
    bench.runner.run_code(
        "/being/\nwait(60)\nif 1 = 1:\n    /bot/a/txt/\"A\"/x=10/y=0/c=99\n/p/rock/txt/\"R\"", {});
    QVERIFY(bench.runner._running());
    const auto& drawn = bench.stage->_bot_widgets();
    QTRY_VERIFY2_WITH_TIMEOUT(drawn.contains("a"), "a button inside an if shows as the run starts",
                              RUN_TIMEOUT_MS);
    QVERIFY2(!drawn.contains("rock"), "items wait for the run");
    QCOMPARE(drawn.value("a")->look().background, QColor("#0e7a30"));
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
}

void Run::programWithDiagnosticsDrawsNothing() {
    Bench bench;
    QVERIFY(bench.run("/being/\n/bot/a/txt/\"A\"\nnot vok at all"));
    QVERIFY(bench.stage->_bot_widgets().isEmpty());
}

void Run::inputDialog_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("shown");
    QTest::newRow("answered") << true << "你好，小明!";
    QTest::newRow("cancelled") << false << "你好，!";
}

void Run::inputDialog() {
    QFETCH(bool, answered);
    QFETCH(QString, shown);
    Bench bench;
    if (answered) bench.dialogs.answer = "小明";
    QVERIFY(bench.run(
        "/being/\nname = input(\"你叫什么名字?\")\nprint(\"你好，\" and name and \"!\")"));
    QCOMPARE(bench.dialogs.asked, QStringList{"VOK 输入|你叫什么名字?"});
    QCOMPARE(bench.lines().at(1), shown);
}

void Run::questionsAreAskedOneAtATimeInOrder() {
    Bench bench;
    bench.dialogs.hold = true;
    bench.runner.run_code(
        "/being/\nprint(\"before\")\na = input(\"first?\")\nprint(\"middle \" and a)\n"
        "b = input(\"second?\")\nprint(a and \"+\" and b)",
        {});
    QTRY_COMPARE_WITH_TIMEOUT(bench.dialogs.open.size(), std::size_t{1}, RUN_TIMEOUT_MS);
    QVERIFY(bench.lines().contains("before"));
    QCOMPARE(bench.dialogs.open.front()->prompt, QString("first?"));
    bench.dialogs.answer_open("一");
    QTRY_COMPARE_WITH_TIMEOUT(bench.dialogs.open.size(), std::size_t{1}, RUN_TIMEOUT_MS);
    QCOMPARE(bench.dialogs.open.front()->prompt, QString("second?"));
    QVERIFY(bench.lines().contains("middle 一"));
    bench.dialogs.answer_open(std::nullopt);
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QVERIFY2(bench.lines().contains("一+"), "a cancelled question answers the empty text");
}

void Run::stopFromTheQuestionEndsTheRun() {
    Bench bench;
    bench.dialogs.hold = true;
    bench.runner.run_code("/being/\nfor(10000):\n    a = input(\"again?\")", {});
    QTRY_COMPARE_WITH_TIMEOUT(bench.dialogs.open.size(), std::size_t{1}, RUN_TIMEOUT_MS);
    QVERIFY(bench.dialogs.stop_control);
    bench.dialogs.stop_control();  // ■ 停止 in the dialog, or Ctrl+. there
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QCOMPARE(bench.dialogs.closed, 1);
    QVERIFY(bench.dialogs.open.empty());
    QCOMPARE(bench.dialogs.asked.size(), 1);
    QCOMPARE(bench.lines().mid(bench.lines().size() - 2),
             QStringList({"用户中断 (■ 停止)", "❌ 运行出错"}));
}

void Run::aSlowLibraryNeverHoldsTheWindow() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("lib"));
    QFile library(folder.filePath("lib/sleepy_top.py"));
    QVERIFY(library.open(QIODevice::WriteOnly));
    library.write(
        "import time\ntime.sleep(3)\n"
        "def parse_line(text, line, sm):\n    return None, None\n"
        "def execute(stmt, env, registry, moves, output):\n    return None\n");
    library.close();
    Bench bench;
    QElapsedTimer clock;
    clock.start();
    bench.runner.run_code("/being/\nimport sleepy_top\nprint(\"x\")", folder.path());
    QVERIFY2(clock.elapsed() < 200, "▶ returns at once");
    QVERIFY(bench.runner._running());
    QCOMPARE(bench.lines(), QStringList({"⏳ 运行中..."}));
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QVERIFY2(clock.elapsed() < 2500, "■ 停止 ends the import");
    QCOMPARE(bench.lines().last(), QString("❌ 运行出错"));
}

void Run::linesOfAnEarlierRunStayOut() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("lib"));
    QFile library(folder.filePath("lib/chatty_thread.py"));
    QVERIFY(library.open(QIODevice::WriteOnly));
    // Its thread prints through the run's callback long after the run has ended.
    library.write(
        "import threading, time\n"
        "def parse_line(text, line, sm):\n"
        "    return ({}, None) if text == 'chatter' else (None, None)\n"
        "def execute(stmt, env, registry, moves, output):\n"
        "    cb = env['_print_cb']\n"
        "    def go():\n"
        "        for i in range(40):\n"
        "            cb('old run', None)\n"
        "            time.sleep(0.01)\n"
        "    threading.Thread(target=go, daemon=True).start()\n");
    library.close();
    Bench bench;
    QVERIFY(bench.run("/being/\nimport chatty_thread\nchatter", folder.path()));
    QVERIFY(bench.run("/being/\nwait(0.5)\nprint(\"new run\")"));
    QVERIFY(bench.lines().contains("new run"));
    QVERIFY2(!bench.lines().contains("old run"), "an earlier run's lines never reach this pane");
}

void Run::aHandlerRunPrintsAndEnds() {
    Bench bench;
    QVERIFY(
        bench.run("/being/\nn = 0\n/bot/a/txt/\"A\"\n    n = n + 1\n    print(\"点了 \" and n)"));
    QSignalSpy finished(&bench.runner, &RunController::handler_finished);
    QVERIFY(bench.runner.run_handler("a", vok::EventKind::click));
    QVERIFY2(bench.runner._running(), "a click handler makes the workbench busy");
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QVERIFY(bench.runner.run_handler("a", vok::EventKind::click));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, RUN_TIMEOUT_MS);
    QCOMPARE(bench.lines().mid(bench.lines().size() - 2), QStringList({"点了 1", "点了 2"}));
    QCOMPARE(finished.at(1).at(0).toString(), QString("a"));
    // A name without a handler runs nothing, and says so when it ends.
    QVERIFY(bench.runner.run_handler("nobody", vok::EventKind::click));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, RUN_TIMEOUT_MS);
    QVERIFY(finished.at(2).at(2).value<vok::EventResults>().output.empty());
}

void Run::clicksFollowTheBusyRuleAndStopEndsThemAll() {
    Bench bench;
    QVERIFY(
        bench.run("/being/\n/bot/a/txt/\"A\"\n    wait(60)\n/p/t/txt/\"T\"\n"
                  "/e/t/e/#wait(60)"));
    QVERIFY(bench.runner.run_handler("t", vok::EventKind::touch));
    QVERIFY2(!bench.runner._running(), "touch handlers never make the workbench busy");
    QVERIFY2(bench.runner.run_handler("a", vok::EventKind::click),
             "a click starts while only a touch handler runs");
    QVERIFY(bench.runner._running());
    QVERIFY2(!bench.runner.run_handler("a", vok::EventKind::click), "one click at a time");
    bench.runner.run_code("/being/\nprint(\"x\")", {});
    QCOMPARE(bench.lines().last(), QString("⚠️ 程序还在运行中，请稍候"));
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner._running(), RUN_TIMEOUT_MS);
    QVERIFY2(vok::run::workers::wait_idle(std::chrono::seconds(5)), "■ 停止 ends the touch too");
}

void Run::touchHandlerRunsAreBounded() {
    Bench bench;
    QVERIFY(bench.run("/being/\n/p/t/txt/\"T\"\n/e/t/e/#wait(60)"));
    for (std::size_t i = 0; i < vok::run::Dispatcher::MOST_HANDLERS; ++i)
        QVERIFY(bench.runner.run_handler("t", vok::EventKind::touch));
    QVERIFY2(!bench.runner.run_handler("t", vok::EventKind::touch), "no pile of threads");
    QCOMPARE(vok::run::workers::running(), int(vok::run::Dispatcher::MOST_HANDLERS));
    bench.runner.stop();
    QVERIFY2(vok::run::workers::wait_idle(std::chrono::seconds(5)), "■ 停止 ends them all");
    QTRY_VERIFY(bench.runner.run_handler("t", vok::EventKind::touch));
    bench.runner.stop();
    QVERIFY(vok::run::workers::wait_idle(std::chrono::seconds(5)));
}

void Run::stopShowsForAHandlerThatGoesOn() {
    Bench bench;
    QVERIFY(
        bench.run("/being/\n/p/t/txt/\"T\"\n/e/t/e/#print(\"碰\")\n/p/w/txt/\"W\"\n"
                  "/e/w/e/#wait(60)\n/bot/c/txt/\"C\"\n    print(\"点\")"));
    QSignalSpy stoppable(&bench.runner, &RunController::stoppable_changed);
    QSignalSpy finished(&bench.runner, &RunController::handler_finished);
    // A touch handler that ends at once, as a glide starts one on every frame: no flicker.
    QVERIFY(bench.runner.run_handler("t", vok::EventKind::touch));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, RUN_TIMEOUT_MS);
    // Nor does a click handler that ends at once.
    QVERIFY(bench.runner.run_handler("c", vok::EventKind::click));
    QVERIFY2(!bench.runner.stoppable(), "a click handler counts once it has gone on a while");
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, RUN_TIMEOUT_MS);
    QCOMPARE(stoppable.count(), 0);
    // One that goes on shows ■ 停止 once it has gone on a while, and ■ ends it.
    bench.runner.touch_linger = std::chrono::milliseconds(0);
    QVERIFY(bench.runner.run_handler("w", vok::EventKind::touch));
    QTRY_VERIFY(bench.runner.stoppable());
    QCOMPARE(stoppable.count(), 1);
    QVERIFY(!bench.runner._running());
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner.stoppable(), RUN_TIMEOUT_MS);
    QCOMPARE(stoppable.count(), 2);
    // A program run shows it at once.
    bench.runner.run_code("/being/\nwait(60)", {});
    QVERIFY(bench.runner.stoppable());
    bench.runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!bench.runner.stoppable(), RUN_TIMEOUT_MS);
}

// The music statements reach the music host on the worker, with the program's folder; a
// missing file's line shows in the error colour in its place among the printed lines, for a
// run and for its handlers alike.
void Run::musicIsPlayedFromTheProgramsFolder() {
    Bench bench;
    QStringList played;
    std::mutex guard;
    bench.runner.set_music([&](const vok::MusicCommand& command, const QString& folder) {
        std::lock_guard lock(guard);
        played << QString::fromStdString(command.file) + "@" + folder;
        return std::optional<QString>("🔊 找不到音乐文件: " + QString::fromStdString(command.file));
    });
    QVERIFY(
        bench.run("/being/\nprint(\"前\")\n/m/\"歌.mp3\"/m/\nprint(\"后\")\n"
                  "/bot/a/txt/\"A\"\n    /m/\"点.mp3\"/m/",
                  "/tmp/作品"));
    QCOMPARE(bench.lines().mid(1, 3), QStringList({"前", "🔊 找不到音乐文件: 歌.mp3", "后"}));
    QCOMPARE(bench.colour_of("🔊 找不到音乐文件: 歌.mp3"), QColor("#f44747"));
    QSignalSpy finished(&bench.runner, &RunController::handler_finished);
    QVERIFY(bench.runner.run_handler("a", vok::EventKind::click));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, RUN_TIMEOUT_MS);
    QCOMPARE(bench.lines().last(), QString("🔊 找不到音乐文件: 点.mp3"));
    std::lock_guard lock(guard);
    QCOMPARE(played, QStringList({"歌.mp3@/tmp/作品", "点.mp3@/tmp/作品"}));
}

void Run::captureEndsWithTheRun() {
    Bench bench;
    QVERIFY(bench.run("/being/\nimport vok-key\nopen key\nprint(\"on\")"));
    QVERIFY(bench.lines().contains("on"));
    QVERIFY(!bench.keys.listening());
}

void Run::stageAfterTheRunFollowsInstantMoves() {
    Bench bench;
    QVERIFY(bench.run("/being/\n/bot/a/txt/\"A\"/x=0/y=0\n/m/a/x=100/y=-90\n/h/a/h/\n/L/a/L/"));
    const auto& drawn = bench.stage->_bot_widgets();
    QVERIFY(drawn.contains("a"));
    const QPointF at = bench.stage->to_pixels(100, -90);
    const QRect g = drawn.value("a")->geometry();
    QVERIFY(
        (QPoint(g.x() + g.width() / 2, g.y() + g.height() / 2) - at.toPoint()).manhattanLength() <=
        1);
}

void Run::shippedMoveLibraryMovesAsTheLanguageDoes() {
    Bench bench;
    QSignalSpy glides(&bench.runner, &RunController::glides_requested);
    QVERIFY(
        bench.run("/being/\nimport move\nimport sm\nsteps = 30\n"
                  "/bot/a/txt/\"A\"\n/m/a/x=999/y=steps\nsm:/m/a/x=-5/y=7\nwait(0.5)"));
    QCOMPARE(bench.lines().last(), QString("✅ 运行成功"));
    bench.runner.kept()->with_lock([](vok::Dict&, vok::List& buttons) {
        const vok::Dict& a = buttons.at(0).dict();
        QCOMPARE(a.get("x").as_small(), 240);  // clamped to the stage
        QCOMPARE(a.get("y").as_small(), 30);   // read from the variable
    });
    QCOMPARE(glides.count(), 1);
    const auto moves = glides.at(0).at(0).value<std::vector<vok::StageMove>>();
    QCOMPARE(moves.size(), 1u);
    QCOMPARE(moves[0].x, -5.0);
    QCOMPARE(moves[0].y, 7.0);
    QCOMPARE(moves[0].duration.value_or(0), 0.5);

    QVERIFY(bench.run("/being/\n/m/ghost/x=1/y=1"));
    QCOMPARE(bench.lines().at(1),
             QString("[第 2 行] Entity missing. 实体缺失（找不到这东西）。 找不到名为 'ghost' "
                     "的按钮，无法移动"));
}

VOK_QT_TEST(Run)
#include "run_test.moc"
