// The stage after a run: clicks run their handlers, glides play frame by frame on a clock the
// test moves, and touches start handlers. Handlers run on real workers; the test waits for them.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include "qt_suite.h"

#include "manual_clock.h"
#include "run/keys/key_capture.h"
#include "run/run_controller.h"
#include "run/run_display.h"
#include "run/workers.h"
#include "stage/glide_sequence.h"
#include "stage/stage_player.h"
#include "stage/touch_test.h"
#include "vok/kept_run.h"
#include "vok/model.h"

Q_DECLARE_METATYPE(std::vector<vok::StageObject>)

using vok::run::RunController;
using vok::stage::StagePlayer;
using ms = std::chrono::milliseconds;

namespace {

constexpr int RUN_TIMEOUT_MS = 20000;

// What the window would show, kept for the test to read.
class RecordingDisplay : public vok::run::RunDisplay {
  public:
    void clear(const QString&) override {
        lines.clear();
        drawings.clear();
    }
    void show_status(const QString& text, vok::ui::Tone tone) override {
        lines << text;
        tones << tone;
    }
    void show_printed(std::vector<vok::run::PrintedText> printed) override {
        for (const auto& line : printed) {
            lines << QString::fromStdString(line.text);
            tones << vok::ui::Tone::plain;
        }
    }
    void show_stage(std::vector<vok::StageObject> objects, bool) override {
        drawings.push_back(std::move(objects));
    }
    void ask(vok::run::InputRequest question) override { question.answer->give(""); }
    void drop_questions() override {}

    // Where `name` stood in the last drawing.
    QPointF place(const std::string& name) const {
        for (const vok::StageObject& o : drawings.back())
            if (o.name == name) return {o.x, o.y};
        return {qQNaN(), qQNaN()};
    }
    int count(const QString& line) const { return static_cast<int>(lines.count(line)); }

    QStringList lines;
    QList<vok::ui::Tone> tones;
    std::vector<std::vector<vok::StageObject>> drawings;
};

struct Stage {
    RecordingDisplay display;
    vok::run::KeyCapture keys;
    RunController runner{display, keys};
    vok::testing::ManualClock clock;
    StagePlayer player{runner, display, clock};
    QSignalSpy handlers{&runner, &RunController::handler_finished};

    ~Stage() {
        runner.stop();
        vok::run::workers::wait_idle(std::chrono::seconds(10));
    }
    bool run(const char* program) {
        runner.run_code(QString::fromUtf8(program), {});
        return QTest::qWaitFor([this] { return !runner._running(); }, RUN_TIMEOUT_MS);
    }
    // Presses `name` and waits until its click handler has ended.
    bool click(const char* name) {
        const qsizetype ended = handlers.count();
        player.on_bot_click(QString::fromUtf8(name));
        return QTest::qWaitFor([&] { return handlers.count() > ended; }, RUN_TIMEOUT_MS);
    }
    std::size_t drawn() const { return display.drawings.size(); }
    // The kept record's coordinate as the program would read it.
    vok::Value record_x(const char* name) const {
        vok::Value x;
        runner.kept()->with_lock(
            [&](vok::Dict&, vok::List& buttons) { x = vok::find_record(buttons, name)->get("x"); });
        return x;
    }
};

vok::StageObject object(const char* name, double x, double y, bool touch = false,
                        bool hidden = false) {
    vok::StageObject o;
    o.name = name;
    o.x = x;
    o.y = y;
    o.touch_statements = touch ? 1 : 0;
    o.hidden = hidden;
    return o;
}

}  // namespace

class Player : public QObject {
    Q_OBJECT
  private slots:
    void frameCounts_data();
    void frameCounts();
    void touchGeometry_data();
    void touchGeometry();
    void aClickPrintsThenGlidesInFifteenFrames();
    void aTimedGlideTakesFiftyFramesAndNeverPausesTheHandler();
    void twoGlidesRunOneAfterTheOther();
    void aGlideToTheCurrentPlaceWaitsOneInterval();
    void aRunsOwnGlidesPlayAfterIt();
    void touchesFireOnEveryFrameWhileClose();
    void aRunningTouchHandlerIsNotStartedTwice();
    void clicksFollowTheBusyRule();
    void failuresAreShownInTheirLines();
    void anObjectWithoutAHandlerSaysSo();
    void aNewRunsStageIsNotDrawnOver();
};

void Player::frameCounts_data() {
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("frames");
    QTest::newRow("untimed") << -1.0 << 15;
    QTest::newRow("zero") << 0.0 << 15;
    QTest::newRow("one second") << 1.0 << 50;
    QTest::newRow("tiny") << 0.01 << 2;
    QTest::newRow("fraction of a frame") << 0.299 << 14;
}

void Player::frameCounts() {
    QFETCH(double, duration);
    QFETCH(int, frames);
    const auto given = duration < 0 ? std::nullopt : std::optional<double>(duration);
    QCOMPARE(vok::stage::glide_frames(given), frames);
}

void Player::touchGeometry_data() {
    QTest::addColumn<std::vector<vok::StageObject>>("objects");
    QTest::addColumn<int>("touched");  // the index of the touched target, -1 for none
    QTest::newRow("exactly 50 apart")
        << std::vector{object("t", 0, 0, true), object("m", 30, 40)} << 0;
    QTest::newRow("51 apart") << std::vector{object("t", 0, 0, true), object("m", 51, 0)} << -1;
    QTest::newRow("diagonal 50.9")
        << std::vector{object("t", 0, 0, true), object("m", 36, 36)} << -1;
    QTest::newRow("hidden target")
        << std::vector{object("t", 0, 0, true, true), object("m", 10, 0)} << -1;
    QTest::newRow("hidden mover") << std::vector{object("t", 0, 0, true),
                                                 object("m", 10, 0, false, true)}
                                  << -1;
    QTest::newRow("never itself") << std::vector{object("t", 0, 0, true)} << -1;
    // The first mover in stage order decides, and with it its first target.
    QTest::newRow("first mover, first target")
        << std::vector{object("far", 200, 0), object("t1", 0, 0, true), object("t2", 5, 0, true),
                       object("m", 3, 0)}
        << 2;
}

void Player::touchGeometry() {
    QFETCH(std::vector<vok::StageObject>, objects);
    QFETCH(int, touched);
    const auto found = vok::stage::_check_touch(objects);
    QCOMPARE(found ? static_cast<int>(*found) : -1, touched);
}

void Player::aClickPrintsThenGlidesInFifteenFrames() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\nimport sm\n/bot/a/txt/\"A\"/x=0/y=0\n"
                  "    print(\"滑走\")\n    sm:/m/a/x=100/y=0"));
    const std::size_t before = stage.drawn();
    QVERIFY(stage.click("a"));
    QCOMPARE(stage.display.lines.last(), QString("滑走"));
    // The first frame comes at once, then one every 20 ms, linear and keeping fractions.
    QCOMPARE(stage.drawn(), before + 1);
    QCOMPARE(stage.display.place("a").x(), 100.0 / 15);
    for (int frame = 2; frame <= 14; ++frame) {
        stage.clock.advance(ms(20));
        QCOMPARE(stage.drawn(), before + frame);
        QCOMPARE(stage.display.place("a").x(), 100.0 * frame / 15);
    }
    QVERIFY(stage.record_x("a").is_fraction());
    // The fifteenth frame, 280 ms after the first, lands on the target; the sequence's end
    // draws once more.
    stage.clock.advance(ms(20));
    QCOMPARE(stage.clock.now(), ms(280));
    QCOMPARE(stage.drawn(), before + 16);
    QCOMPARE(stage.display.place("a"), QPointF(100, 0));
    QCOMPARE(stage.record_x("a").as_small(), 100);
    QVERIFY(stage.clock.idle());
    QCOMPARE(stage.player.playing(), 0u);
}

void Player::aTimedGlideTakesFiftyFramesAndNeverPausesTheHandler() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\nimport sm\n/bot/ok/txt/\"OK\"\n"
                  "    sm:/m/ok/x=100/y=0\n    wait(1)\n    print(\"不等\")"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(stage.click("ok"));
    QVERIFY2(clock.elapsed() < 900, "the wait after a glide is its duration, not a pause");
    QCOMPARE(stage.display.lines.last(), QString("不等"));
    stage.clock.advance(ms(960));
    QVERIFY(stage.display.place("ok").x() < 100);
    stage.clock.advance(ms(20));
    QCOMPARE(stage.display.place("ok").x(), 100.0);
    QVERIFY(stage.clock.idle());
}

void Player::twoGlidesRunOneAfterTheOther() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\nimport sm\n/bot/a/txt/\"A\"/x=0/y=0\n"
                  "    sm:/m/a/x=30/y=0\n    sm:/m/b/x=0/y=30\n/p/b/txt/\"B\"/x=0/y=0"));
    QVERIFY(stage.click("a"));
    stage.clock.advance(ms(260));
    QCOMPARE(stage.display.place("b"), QPointF(0, 0));
    // The first glide's last frame starts the second at once.
    stage.clock.advance(ms(20));
    QCOMPARE(stage.display.place("a"), QPointF(30, 0));
    QCOMPARE(stage.display.place("b"), QPointF(0, 2));
    stage.clock.advance(ms(280));
    QCOMPARE(stage.display.place("b"), QPointF(0, 30));
    QVERIFY(stage.clock.idle());
}

void Player::aGlideToTheCurrentPlaceWaitsOneInterval() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\nimport sm\n/bot/a/txt/\"A\"/x=0/y=0\n"
                  "    sm:/m/a/x=0/y=0\n    sm:/m/a/x=30/y=0"));
    const std::size_t before = stage.drawn();
    QVERIFY(stage.click("a"));
    QCOMPARE(stage.drawn(), before);
    stage.clock.advance(ms(20));
    QCOMPARE(stage.drawn(), before + 1);
    QCOMPARE(stage.display.place("a").x(), 2.0);
}

void Player::aRunsOwnGlidesPlayAfterIt() {
    Stage stage;
    QVERIFY(stage.run("/being/\nimport sm\n/bot/a/txt/\"A\"/x=0/y=0\nsm:/m/a/x=-150/y=90"));
    stage.clock.advance(ms(280));
    QCOMPARE(stage.display.place("a"), QPointF(-150, 90));
}

void Player::touchesFireOnEveryFrameWhileClose() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\nimport sm\n/bot/go/txt/\"GO\"/x=0/y=0\n"
                  "    sm:/m/go/x=100/y=0\n/p/t/txt/\"T\"/x=100/y=0\n/e/t/e/#print(\"碰到了\")"));
    QVERIFY(stage.click("go"));
    // 100 × 7 / 15 is 46.7, still 53.3 away; the eighth frame comes within 50.
    stage.clock.advance(ms(120));
    QCOMPARE(stage.handlers.count(), 1);
    QCOMPARE(vok::run::workers::running(), 0);
    for (int frame = 8; frame <= 15; ++frame) {
        stage.clock.advance(ms(20));
        const int fired = frame - 7;
        QTRY_COMPARE_WITH_TIMEOUT(stage.display.count("碰到了"), fired, RUN_TIMEOUT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(stage.handlers.count(), 1 + fired, RUN_TIMEOUT_MS);
    }
}

void Player::aRunningTouchHandlerIsNotStartedTwice() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\nimport sm\n/bot/go/txt/\"GO\"/x=0/y=0\n"
                  "    sm:/m/go/x=100/y=0\n/p/t/txt/\"T\"/x=0/y=0\n/e/t/e/#wait(60)"));
    // Touching from the first frame: one handler starts and runs on.
    QVERIFY(stage.click("go"));
    stage.clock.advance(ms(40));
    QCOMPARE(vok::run::workers::running(), 1);
    QVERIFY2(!stage.runner._running(), "a touch handler never makes the stage busy");
    stage.runner.stop();
    QVERIFY(vok::run::workers::wait_idle(std::chrono::seconds(10)));
    QTRY_COMPARE(stage.handlers.count(), 2);
    QVERIFY2(!stage.display.lines.join('\n').contains("触碰事件错误"), "■ 停止 is no error");
}

void Player::clicksFollowTheBusyRule() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\n/bot/a/txt/\"A\"\n    print(\"点了\")\n"
                  "/p/t/txt/\"T\"/x=0/y=0\n/e/t/e/#wait(60)"));
    // While only a touch handler runs, a click is taken.
    QVERIFY(stage.runner.run_handler("t", vok::EventKind::touch));
    QVERIFY(stage.click("a"));
    QCOMPARE(stage.display.count("点了"), 1);
    // During a run, nothing.
    stage.runner.run_code("/being/\n/bot/a/txt/\"A\"\n    print(\"点了\")\nwait(60)", {});
    const int working = vok::run::workers::running();
    stage.player.on_bot_click("a");
    QCOMPARE(vok::run::workers::running(), working);  // no handler was started
    QCOMPARE(stage.display.lines.last(), QString("⏳ 运行中..."));
}

void Player::failuresAreShownInTheirLines() {
    Stage stage;
    QVERIFY(
        stage.run("/being/\n/bot/a/txt/\"A\"\n    /m/ghost/x=1/y=1\n"
                  "/p/t/txt/\"T\"/x=0/y=0\n/e/t/e/#/m/ghost/x=1/y=1\n/p/near/txt/\"N\""));
    QVERIFY(stage.click("a"));
    QVERIFY(stage.display.lines.last().startsWith("[第 3 行] Entity missing."));
    QCOMPARE(stage.display.tones.last(), vok::ui::Tone::error);
    // The click drew and tested the stage: near touches t, whose handler fails.
    QTRY_VERIFY_WITH_TIMEOUT(stage.display.lines.last().startsWith("触碰事件错误: Entity missing."),
                             RUN_TIMEOUT_MS);
    QCOMPARE(stage.display.tones.last(), vok::ui::Tone::error);
}

void Player::anObjectWithoutAHandlerSaysSo() {
    Stage stage;
    QVERIFY(stage.run("/being/\n/bot/a/txt/\"A\""));
    stage.player.on_bot_click("a");
    QCOMPARE(stage.display.lines.last(), QString("[bot a] 没有事件块"));
    QCOMPARE(stage.display.tones.last(), vok::ui::Tone::info);
}

void Player::aNewRunsStageIsNotDrawnOver() {
    Stage stage;
    QVERIFY(stage.run("/being/\nimport sm\n/bot/a/txt/\"A\"/x=0/y=0\nsm:/m/a/x=100/y=0\nwait(5)"));
    stage.clock.advance(ms(40));
    QVERIFY(stage.run("/being/\n/bot/b/txt/\"B\"/x=7/y=7"));
    const std::size_t after_run = stage.drawn();
    stage.clock.advance(ms(400));
    QCOMPARE(stage.drawn(), after_run);
    QCOMPARE(stage.display.place("b"), QPointF(7, 7));
}

VOK_QT_TEST(Player)
#include "stage_player_test.moc"
