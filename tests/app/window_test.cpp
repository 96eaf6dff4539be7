// The main window: its layout, the welcome run, start-up files and the stage-only view.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include "qt_suite.h"
#include "recovery_folder.h"

#include "app/column_layout.h"
#include "app/default_code.h"
#include "app/startup.h"
#include "app/toolbar.h"
#include "app/vok_editor.h"
#include "editor/code_editor.h"
#include "editor/editor_column.h"
#include "popups/popup_window.h"
#include "project/program_document.h"
#include "project/project_panel.h"
#include "run/run_controller.h"
#include "run/workers.h"
#include "stage/stage_button.h"
#include "stage/stage_view.h"
#include "ui/fake_dialogs.h"
#include "ui/output_pane.h"

using vok::app::VOKEditor;

namespace {

constexpr int RUN_TIMEOUT_MS = 20000;

QStringList pane_lines(const vok::ui::OutputPane& pane) {
    return pane.toPlainText().split('\n');
}

}  // namespace

class Window : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void columnWidths_data();
    void columnWidths();
    void layoutAtWidth_data();
    void layoutAtWidth();
    void toolbarShowsThePartsButtonsInOrder();
    void welcomeProgramIsShownAndRun();
    void startupFileIsShownNotRun();
    void missingStartupFileIsReportedThenWelcomeRuns();
    void stageOnlyViewComesAndGoes();
    void closingInterruptsAnEndlessProgram();
    void ctrlReturnInTheEditorRuns();
    void startupFailureNamesTheErrorsKind();
    void aSecondPressOnRunOnlySaysBusy();
    void keysNeverReachTheHiddenEditor();
    void closingWhileAQuestionIsOpen();
    void closingWhileHandlersAndGlidesGoOn();
    void popupsOpenAfterTheRunOnly();
    void aScreenThatDoesNotAnswerIsSaidInChinese();
    void standardButtonsSpeakChinese();
};

void Window::init() {
    vok::testing::forget_recovery();
}

void Window::columnWidths_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("project");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("stage");
    QTest::newRow("initial window") << 900 << 200 << 450 << 250;
    QTest::newRow("exactly requested") << 1100 << 200 << 450 << 450;
    QTest::newRow("surplus shared") << 1300 << 200 << 550 << 550;
    QTest::newRow("odd surplus") << 1301 << 200 << 550 << 551;
    QTest::newRow("stage squeezed out") << 600 << 200 << 400 << 0;
    QTest::newRow("narrower than the panel") << 150 << 150 << 0 << 0;
}

void Window::columnWidths() {
    QFETCH(int, total);
    QFETCH(int, project);
    QFETCH(int, editor);
    QFETCH(int, stage);
    const vok::app::ColumnWidths widths = vok::app::column_widths(total);
    QCOMPARE(widths.project, project);
    QCOMPARE(widths.editor, editor);
    QCOMPARE(widths.stage, stage);
}

void Window::layoutAtWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("stage");
    QTest::newRow("900") << 900 << 450 << 250;
    QTest::newRow("1500") << 1500 << 650 << 650;
}

void Window::layoutAtWidth() {
    QFETCH(int, width);
    QFETCH(int, editor);
    QFETCH(int, stage);
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.resize(width, 650);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.project_panel()->width(), 200);
    QCOMPARE(window.editor_column()->width(), editor);
    QCOMPARE(window.stage_column()->width(), stage);
    QCOMPARE(window.stage_column()->geometry().right(), width - 1);
    QCOMPARE(window.toolbar()->height(), 36);
    QCOMPARE(window.toolbar()->y(), 0);
    QCOMPARE(window.status_bar()->geometry().bottom(), 649);
    const int line = window.output()->fontMetrics().lineSpacing();
    QVERIFY2(window.output()->height() >= 10 * line && window.output()->height() < 11 * line,
             "the output pane is ten lines high");
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

void Window::toolbarShowsThePartsButtonsInOrder() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    QList<QPushButton*> shown;
    for (QPushButton* button : window.toolbar()->findChildren<QPushButton*>()) {
        if (button->isVisible()) shown << button;
    }
    std::sort(shown.begin(), shown.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton* button : shown)
        texts << button->text();
    QCOMPARE(texts,
             QStringList({"🎬 一键运行", "▶ 运行", "💾 保存", "📂 打开", "🔄 检查更新", "📜 更新日志"}));
    QVERIFY2(shown.last()->geometry().right() < window.width() - 1, "spacing at the right edge");
    QCOMPARE(window.toolbar()->file_label()->text(), QString("未命名.okv"));
}

void Window::welcomeProgramIsShownAndRun() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QCOMPARE(window.editor_column()->code(), QString::fromUtf8(vok::app::DEFAULT_CODE));
    QCOMPARE(window.status_bar()->text(), QString("VOK v1.1  |  行数: 5"));
    QVERIFY2(window.runner()->_running(), "the welcome program runs at once");
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    QCOMPARE(pane_lines(*window.output()),
             QStringList({"⏳ 运行中...", "", "✓ 程序运行完毕", "", "✅ 运行成功"}));
    const auto& drawn = window.stage()->_bot_widgets();
    QVERIFY(drawn.contains("hello"));
    QCOMPARE(drawn.value("hello")->look().caption, QString("你好"));
    QCOMPARE(drawn.value("hello")->look().background, QColor("#d84040"));
    QVERIFY(dialogs.shown.isEmpty());
}

void Window::startupFileIsShownNotRun() {
    QTemporaryDir folder;
    const QString path = folder.filePath("猜数字.okv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF/being/\r\nprint(\"hi\")\r\n");
    file.close();
    vok::testing::FakeDialogs dialogs;
    VOKEditor window(path);
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(\"hi\")\n"));
    QCOMPARE(window.toolbar()->file_label()->text(), QString("猜数字.okv"));
    QCOMPARE(window.current_file(), path);
    QVERIFY(!window.runner()->_running());
    QCOMPARE(window.output()->toPlainText(), QString());
    QCOMPARE(window.status_bar()->text(), QString("VOK v1.1  |  行数: 3"));
    QVERIFY(!window.document()->modified());
    QTest::keyClicks(window.editor_column()->editor(), "x");
    QVERIFY2(window.document()->modified(), "typing changes the open program");
}

void Window::missingStartupFileIsReportedThenWelcomeRuns() {
    vok::testing::FakeDialogs dialogs;
    const QString path = "/no/such/程序.okv";
    VOKEditor window(path);
    QCOMPARE(dialogs.shown, QStringList{"无法打开文件|找不到该文件：\n" + path});
    QCOMPARE(window.editor_column()->code(), QString::fromUtf8(vok::app::DEFAULT_CODE));
    QVERIFY(window.runner()->_running());
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

void Window::stageOnlyViewComesAndGoes() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    window.quick_exit();
    QVERIFY2(window.toolbar()->isVisible(), "leaving a view that is not shown does nothing");

    QCOMPARE(window.quick_run_timer()->interval(), 100);
    window.quick_run_timer()->setInterval(0);  // the test drives the delayed run
    window.quick_run();
    QVERIFY(window.stage_only());
    QVERIFY(!window.toolbar()->isVisible());
    QVERIFY(!window.editor_column()->isVisible());
    QVERIFY(!window.status_bar()->isVisible());
    QTRY_COMPARE(window.stage_column()->geometry(), window.main_frame()->rect());
    QVERIFY(window.exit_button());
    QCOMPARE(window.exit_button()->pos(), QPoint(10, 10));
    QCOMPARE(window.exit_button()->text(), QString("✖ 退出 (Esc)"));
    QPushButton* exit_button = window.exit_button();
    window.quick_run();
    QCOMPARE(window.exit_button(), exit_button);

    QTRY_VERIFY_WITH_TIMEOUT(window.runner()->_running(), RUN_TIMEOUT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    QVERIFY(window.stage()->_bot_widgets().contains("hello"));

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.stage_only());
    QVERIFY(!window.exit_button());
    QTRY_VERIFY(window.toolbar()->isVisible());
    QCOMPARE(window.toolbar()->y(), 0);
    QTRY_COMPARE(window.editor_column()->width(), 450);
}

void Window::closingInterruptsAnEndlessProgram() {
    vok::testing::FakeDialogs dialogs;
    auto window = std::make_unique<VOKEditor>();
    QTRY_VERIFY_WITH_TIMEOUT(!window->runner()->_running(), RUN_TIMEOUT_MS);
    window->editor_column()->set_code("/being/\nfor(10000):\n    print(\"again\")\n    wait(1)");
    window->run_code();
    QTRY_VERIFY_WITH_TIMEOUT(window->output()->toPlainText().contains("again"), RUN_TIMEOUT_MS);
    window->close();
    window.reset();
    QVERIFY2(vok::run::workers::wait_idle(std::chrono::seconds(2)),
             "the program stops soon after its window closed");
}

void Window::ctrlReturnInTheEditorRuns() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    window.editor_column()->set_code("/being/\nprint(\"按键运行\")");
    window.editor_column()->editor()->setFocus();
    QTest::keyClick(window.editor_column()->editor(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(window.runner()->_running());
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    QVERIFY(window.output()->toPlainText().contains("按键运行"));
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(\"按键运行\")"));
}

void Window::startupFailureNamesTheErrorsKind() {
    QCOMPARE(vok::app::failure_text(std::runtime_error("坏了")),
             std::string("std::runtime_error: 坏了"));
}

void Window::aSecondPressOnRunOnlySaysBusy() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    window.editor_column()->set_code("/being/\nwait(60)");
    auto* run = window.findChild<QPushButton*>("run_button");
    QVERIFY(run);
    const QPoint centre = run->mapTo(&window, run->rect().center());
    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(window.runner()->_running());
    QTRY_VERIFY(window.findChild<QPushButton*>("stop_button")->isVisible());
    QCOMPARE(run->mapTo(&window, run->rect().center()), centre);  // ▶ kept its place
    QWidget* second = window.childAt(centre);
    QCOMPARE(second, run);
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY2(window.runner()->_running(), "the second press does not stop the program");
    QCOMPARE(pane_lines(*window.output()).last(),
             QString("⚠️ 程序还在运行中，请稍候"));
    window.findChild<QPushButton*>("stop_button")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

void Window::keysNeverReachTheHiddenEditor() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    const QString code = "/being/\nprint(\"x\")";
    window.editor_column()->set_code(code);
    window.editor_column()->editor()->setFocus();
    window.quick_run_timer()->setInterval(0);
    window.quick_run();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY(focused != window.editor_column()->editor());
    QTest::keyClicks(focused, "abc");
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_Z);
    QCOMPARE(window.editor_column()->code(), code);
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!window.stage_only());
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

void Window::closingWhileAQuestionIsOpen() {
    vok::testing::FakeDialogs dialogs;
    dialogs.hold = true;
    auto window = std::make_unique<VOKEditor>();
    QTRY_VERIFY_WITH_TIMEOUT(!window->runner()->_running(), RUN_TIMEOUT_MS);
    window->editor_column()->set_code("/being/\nfor(10000):\n    a = input(\"again?\")");
    window->run_code();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.open.size(), std::size_t{1}, RUN_TIMEOUT_MS);
    QVERIFY(window->close());
    QCOMPARE(dialogs.closed, 1);
    window.reset();
    QVERIFY2(vok::run::workers::wait_idle(std::chrono::seconds(2)),
             "the program asking in a loop ends with its window");
    QCOMPARE(dialogs.asked.size(), 1);
}

// A press on a stage button runs its handler; a glide that touches starts an endless touch
// handler; closing the window then ends them all and waits for none.
void Window::closingWhileHandlersAndGlidesGoOn() {
    vok::testing::FakeDialogs dialogs;
    auto window = std::make_unique<VOKEditor>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!window->runner()->_running(), RUN_TIMEOUT_MS);
    window->editor_column()->set_code(
        "/being/\nimport sm\n/bot/a/txt/\"A\"/x=-200/y=100\n    print(\"点到了\")\n"
        "    for(10000):\n        wait(1)\n/p/t/txt/\"T\"/x=0/y=0\n/e/t/e/#wait(3600)\n"
        "/p/b/txt/\"B\"/x=51/y=0\nsm:/m/b/x=0/y=0\nwait(60)");
    window->run_code();
    QTRY_VERIFY_WITH_TIMEOUT(!window->runner()->_running(), RUN_TIMEOUT_MS);
    // b glides from 51 units off towards t; once within 50 units t's handler starts.
    QTRY_COMPARE_WITH_TIMEOUT(vok::run::workers::running(), 1, RUN_TIMEOUT_MS);
    // A click is taken while only a touch handler runs.
    auto* a = window->stage()->_bot_widgets().value("a");
    QVERIFY(a);
    QTest::mouseClick(a, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pane_lines(*window->output()).contains("点到了"), RUN_TIMEOUT_MS);
    QVERIFY2(window->runner()->_running(), "the click handler runs on");
    QCOMPARE(vok::run::workers::running(), 2);
    window->close();
    window.reset();
    QVERIFY2(vok::run::workers::wait_idle(std::chrono::seconds(2)),
             "handlers stop soon after their window closed");
}

// A run's popups open once it has ended, over the window; a click handler's do not.
void Window::popupsOpenAfterTheRunOnly() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    window.editor_column()->set_code(
        "/being/\nimport pop\n{pop}<ti>欢迎<ti><txt>你好<txt>{pop}\n"
        "/bot/a/txt/\"A\"\n    {pop}<ti>不该开<ti>{pop}");
    window.run_code();
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
    const auto popups = window.findChildren<vok::popups::PopupWindow*>();
    QCOMPARE(popups.size(), 1);
    QCOMPARE(popups.front()->windowTitle(), QString("欢迎"));
    QVERIFY(popups.front()->isVisible());
    QSignalSpy finished(window.runner(), &vok::run::RunController::handler_finished);
    QVERIFY(window.runner()->run_handler("a", vok::EventKind::click));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, RUN_TIMEOUT_MS);
    QCOMPARE(window.findChildren<vok::popups::PopupWindow*>().size(), 1);
}

void Window::aScreenThatDoesNotAnswerIsSaidInChinese() {
    QProcess workbench;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.insert("DISPLAY", ":987");
    workbench.setProcessEnvironment(env);
    workbench.start(VOK_WORKBENCH_BINARY, {});
    QVERIFY(workbench.waitForFinished(20000));
    QCOMPARE(workbench.exitStatus(), QProcess::NormalExit);
    QCOMPARE(workbench.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(workbench.readAllStandardOutput()),
             QString("无法连接到屏幕（DISPLAY=:987），打不开 VOK 编辑器；可以在终端里用 vok run "
                     "程序.okv 运行程序。\n"));
    QCOMPARE(QString::fromUtf8(workbench.readAllStandardError()), QString());
}

void Window::standardButtonsSpeakChinese() {
    vok::app::load_chinese_translations();
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
}

VOK_QT_TEST(Window)
#include "window_test.moc"
