// The main window: its layout, the welcome run, start-up files and the stage-only view.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "editor/column_layout.h"
#include "editor/default_code.h"
#include "editor/editor_column.h"
#include "editor/project_panel.h"
#include "editor/startup.h"
#include "editor/toolbar.h"
#include "editor/vok_editor.h"
#include "fake_dialogs.h"
#include "stage/output_pane.h"
#include "stage/run_controller.h"
#include "stage/stage_button.h"
#include "stage/stage_view.h"
#include "stage/workers.h"

using vok::editor::VOKEditor;

namespace {

// Upper bound only: the waiting macros poll and go on as soon as their condition holds, so a long
// limit costs time only when a test fails.
constexpr int RUN_TIMEOUT_MS = 20000;

// Blank lines stay as empty entries, so a comparison also pins where the gaps are. An empty pane
// gives a list with one empty string, not an empty list.
QStringList pane_lines(const vok::stage::OutputPane& pane) {
    return pane.toPlainText().split('\n');
}

}  // namespace

// Slots ending in `_data` supply the rows for the slot of the same name. Where a window is opened,
// FakeDialogs is declared before it: locals are destroyed in reverse order, so the fake is still
// installed while the window goes down.
class Window : public QObject {
    Q_OBJECT
  private slots:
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
};

// The expected widths add up to the total in every row. At 900 the project panel takes 200 and the
// editor 450, which leaves 250 for the stage.
void Window::columnWidths_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("project");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("stage");
    QTest::newRow("initial window") << 900 << 200 << 450 << 250;
    QTest::newRow("exactly requested") << 1100 << 200 << 450 << 450;
    // 1300 is 200 more than the 1100 requested, so the editor and the stage get 100 each on top of
    // 450.
    QTest::newRow("surplus shared") << 1300 << 200 << 550 << 550;
    // A surplus of 201 does not halve evenly: the editor gets 100 and the stage the remaining 101,
    // so no pixel is lost.
    QTest::newRow("odd surplus") << 1301 << 200 << 550 << 551;
    // After the panel's 200 only 400 remain, less than the editor's 450, so the editor takes it
    // all and the stage drops to zero, not below.
    QTest::newRow("stage squeezed out") << 600 << 200 << 400 << 0;
    QTest::newRow("narrower than the panel") << 150 << 150 << 0 << 0;
}

void Window::columnWidths() {
    QFETCH(int, total);
    QFETCH(int, project);
    QFETCH(int, editor);
    QFETCH(int, stage);
    const vok::editor::ColumnWidths widths = vok::editor::column_widths(total);
    QCOMPARE(widths.project, project);
    QCOMPARE(widths.editor, editor);
    QCOMPARE(widths.stage, stage);
}

// The same split, measured on real widgets: 1500 leaves a surplus of 400 over 1100, so both
// columns grow by 200 to 650.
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
    QCOMPARE(window._project_frame->width(), 200);
    QCOMPARE(window._left_frame->width(), editor);
    QCOMPARE(window._right_frame->width(), stage);
    // QRect::right() is left + width - 1, so a column flush with the window's edge ends at width -
    // 1. The status bar's bottom of 649 in a window 650 high follows the same rule.
    QCOMPARE(window._right_frame->geometry().right(), width - 1);
    QCOMPARE(window._toolbar->height(), 36);
    QCOMPARE(window._toolbar->y(), 0);
    QCOMPARE(window.status_bar->geometry().bottom(), 649);
    // Measured in the pane's own line spacing, so the check holds for whatever font the machine
    // has. Frame and margins may add less than one further line.
    const int line = window.output->fontMetrics().lineSpacing();
    QVERIFY2(window.output->height() >= 10 * line && window.output->height() < 11 * line,
             "the output pane is ten lines high");
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
}

void Window::toolbarShowsThePartsButtonsInOrder() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
    QList<QPushButton*> shown;
    // findChildren lists buttons by their place in the object tree, not on screen, hence the sort
    // by x below. isVisible() is true only once the window is shown, which is why the test waits
    // for that first.
    for (QPushButton* button : window._toolbar->findChildren<QPushButton*>()) {
        if (button->isVisible()) shown << button;
    }
    std::sort(shown.begin(), shown.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton* button : shown) texts << button->text();
    QCOMPARE(texts, QStringList({"🎬 一键运行", "▶ 运行", "💾 保存", "📂 打开", "🔄 检查更新",
                                 "📜 更新日志"}));
    // A button touching the edge would end at width - 1, so this demands at least one free pixel.
    QVERIFY2(shown.last()->geometry().right() < window.width() - 1, "spacing at the right edge");
    QCOMPARE(window._toolbar->file_label->text(), QString("未命名.okv"));
}

void Window::welcomeProgramIsShownAndRun() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QCOMPARE(window._left_frame->code(), QString::fromUtf8(vok::editor::DEFAULT_CODE));
    QCOMPARE(window.status_bar->text(), QString("VOK v1.1  |  行数: 5"));
    QVERIFY2(window.runner->_running(), "the welcome program runs at once");
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
    // Comparing the whole pane also proves that the program printed nothing and that no error line
    // slipped in.
    QCOMPARE(pane_lines(*window.output),
             QStringList({"⏳ 运行中...", "", "✓ 程序运行完毕", "", "✅ 运行成功"}));
    const auto& drawn = window.stage->_bot_widgets();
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
    // The bytes start with a UTF-8 byte order mark and the lines end in CRLF. The editor must show
    // neither: the mark is dropped and each CRLF becomes a single newline.
    file.write("\xEF\xBB\xBF/being/\r\nprint(\"hi\")\r\n");
    file.close();
    vok::testing::FakeDialogs dialogs;
    VOKEditor window(path);
    QCOMPARE(window._left_frame->code(), QString("/being/\nprint(\"hi\")\n"));
    QCOMPARE(window._toolbar->file_label->text(), QString("猜数字.okv"));
    QCOMPARE(window.current_file, path);
    // Read straight after construction, where the welcome program would already be running. The
    // empty pane confirms that nothing has run and finished either.
    QVERIFY(!window.runner->_running());
    QCOMPARE(window.output->toPlainText(), QString());
    // The trailing newline opens an empty last line, so two lines of text count as three.
    QCOMPARE(window.status_bar->text(), QString("VOK v1.1  |  行数: 3"));
}

void Window::missingStartupFileIsReportedThenWelcomeRuns() {
    vok::testing::FakeDialogs dialogs;
    const QString path = "/no/such/程序.okv";
    VOKEditor window(path);
    // Exactly one dialog, recorded by FakeDialogs as title, a bar, then text.
    QCOMPARE(dialogs.shown, QStringList{"无法打开文件|找不到该文件：\n" + path});
    QCOMPARE(window._left_frame->code(), QString::fromUtf8(vok::editor::DEFAULT_CODE));
    // The window is never shown here, so the run has to start during construction.
    QVERIFY(window.runner->_running());
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
}

void Window::stageOnlyViewComesAndGoes() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The welcome run must be over first, or the later check for a running program could be met by
    // it instead of by the delayed run.
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
    window.quick_exit();
    QVERIFY2(window._toolbar->isVisible(), "leaving a view that is not shown does nothing");

    QCOMPARE(window.quick_run_timer->interval(), 100);
    window.quick_run_timer->setInterval(0);  // the test drives the delayed run
    window.quick_run();
    QVERIFY(window._fullscreen);
    QVERIFY(!window._toolbar->isVisible());
    QVERIFY(!window._left_frame->isVisible());
    QVERIFY(!window.status_bar->isVisible());
    // Hiding the other widgets takes effect on the layout only when events are processed, so the
    // geometry is polled rather than compared once.
    QTRY_COMPARE(window._right_frame->geometry(), window._main_frame->rect());
    QVERIFY(window._fs_exit);
    QCOMPARE(window._fs_exit->pos(), QPoint(10, 10));
    QCOMPARE(window._fs_exit->text(), QString("✖ 退出 (Esc)"));
    // Kept to show that a second quick_run, with the view already up, reuses the button instead of
    // stacking another on top.
    QPushButton* exit_button = window._fs_exit;
    window.quick_run();
    QCOMPARE(window._fs_exit, exit_button);

    // The delayed run hangs on a timer, which fires only while the event loop turns, so the test
    // waits for the start before it waits for the end.
    QTRY_VERIFY_WITH_TIMEOUT(window.runner->_running(), RUN_TIMEOUT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
    QVERIFY(window.stage->_bot_widgets().contains("hello"));

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window._fullscreen);
    QVERIFY(!window._fs_exit);
    QTRY_VERIFY(window._toolbar->isVisible());
    QCOMPARE(window._toolbar->y(), 0);
    QTRY_COMPARE(window._left_frame->width(), 450);
}

// The window lives in a unique_ptr so that it can be destroyed halfway through, before the check
// that its program stopped.
void Window::closingInterruptsAnEndlessProgram() {
    vok::testing::FakeDialogs dialogs;
    auto window = std::make_unique<VOKEditor>();
    QTRY_VERIFY_WITH_TIMEOUT(!window->runner->_running(), RUN_TIMEOUT_MS);
    window->_left_frame->set_code("/being/\nfor(10000):\n    print(\"again\")\n    wait(1)");
    window->run_code();
    // Output proves that the loop is really under way. Closing earlier might meet a program that
    // had not started, and the test would show nothing.
    QTRY_VERIFY_WITH_TIMEOUT(window->output->toPlainText().contains("again"), RUN_TIMEOUT_MS);
    window->close();
    window.reset();
    // The runner went with the window, so the workers themselves are asked whether they are idle.
    QVERIFY2(vok::stage::workers::wait_idle(std::chrono::seconds(2)),
             "the program stops soon after its window closed");
}

void Window::ctrlReturnInTheEditorRuns() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
    window._left_frame->set_code("/being/\nprint(\"按键运行\")");
    window._left_frame->editor->setFocus();
    QTest::keyClick(window._left_frame->editor, Qt::Key_Return, Qt::ControlModifier);
    // No events are processed between the key and this check, so the run must begin inside the
    // key's own handling.
    QVERIFY(window.runner->_running());
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner->_running(), RUN_TIMEOUT_MS);
    QVERIFY(window.output->toPlainText().contains("按键运行"));
    // The shortcut must not also reach the text as a line break, so the code has to be unchanged.
    QCOMPARE(window._left_frame->code(), QString("/being/\nprint(\"按键运行\")"));
}

// The type must read as it does in source, namespace included, followed by a colon, a space and
// the exception's what().
void Window::startupFailureNamesTheErrorsKind() {
    QCOMPARE(vok::editor::failure_text(std::runtime_error("坏了")),
             std::string("std::runtime_error: 坏了"));
}

QTEST_MAIN(Window)
#include "window_test.moc"
