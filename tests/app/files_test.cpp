// The window's program files: the keys and buttons that open and save, the project tree beside
// the editor, the file menu acting on the open program, and unsaved text that comes back at the
// next start, after a close and after the process was killed.
#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/default_code.h"
#include "app/toolbar.h"
#include "app/vok_editor.h"
#include "editor/code_editor.h"
#include "editor/editor_column.h"
#include "project/file_commands.h"
#include "project/program_document.h"
#include "project/project_folder.h"
#include "project/project_panel.h"
#include "project/project_tree.h"
#include "project/recovery.h"
#include "qt_suite.h"
#include "recovery_folder.h"
#include "run/run_controller.h"
#include "ui/fake_dialogs.h"
#include "ui/output_pane.h"

using vok::app::VOKEditor;
using vok::testing::contents;
using vok::testing::FakeDialogs;
using vok::testing::ProjectFolder;

namespace {

constexpr int RUN_TIMEOUT_MS = 20000;
const QString FILTERS = "VOK 程序 (*.okv);;所有文件 (*.*)";

QString label(const VOKEditor& window) {
    return window.toolbar()->file_label()->text();
}

// Shows the window, active, with its first run over.
bool shown(VOKEditor& window) {
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    return QTest::qWaitFor([&window] { return !window.runner()->_running(); }, RUN_TIMEOUT_MS);
}

// Shows `folder` in the project tree and waits for its rows.
bool show_project(VOKEditor& window, const QString& folder) {
    vok::project::ProjectPanel& panel = *window.project_panel();
    panel.set_project_root(folder);
    QSignalSpy refreshed(&panel, &vok::project::ProjectPanel::refreshed);
    panel.refresh_button()->click();
    return refreshed.wait(10000);
}

void type_at_end(VOKEditor& window, const QString& text) {
    auto* editor = window.editor_column()->editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

QString recovery_question(const QString& name) {
    return "恢复未保存的程序|上次使用 VOK 时，「" + name +
           "」里还有没保存的修改。\n\n要把这些修改恢复到编辑器里吗？选「否」会把它们丢掉。";
}

}  // namespace

class WindowFiles : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void fileActionsHaveTheirKeys();
    void keysSaveSaveAsAndOpen();
    void savingAnUnnamedProgramAsksForAName();
    void theTreeShowsTheProjectAndOpensFiles();
    void deletingTheOpenFileKeepsItsText();
    void renamingTheOpenFileRenamesTheLabel();
    void unsavedTextComesBackAfterAClose();
    void aDeclinedRecoveryShowsTheWelcome();
    void aCloseWithNothingUnsavedKeepsNothing();
    void textTypedBeforeAKillComesBack();
    void anUnreadableStartupFileFallsBackToTheWelcome();
};

void WindowFiles::init() {
    vok::testing::forget_recovery();
}

void WindowFiles::fileActionsHaveTheirKeys() {
    FakeDialogs dialogs;
    VOKEditor window;
    const vok::app::Actions& actions = window.actions();
    QCOMPARE(actions.save->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(actions.save_as->shortcut(), QKeySequence("Ctrl+Shift+S"));
    QCOMPARE(actions.open->shortcut(), QKeySequence("Ctrl+O"));
    for (QAction* action : {actions.save, actions.save_as, actions.open})
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(window.findChild<QPushButton*>("save_button")->toolTip(), QString("保存 (Ctrl+S)"));
    QCOMPARE(window.findChild<QPushButton*>("open_button")->toolTip(), QString("打开 (Ctrl+O)"));
    for (QPushButton* button : window.toolbar()->findChildren<QPushButton*>())
        QVERIFY2(button->text() != "另存为", "save as has no button");
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

void WindowFiles::keysSaveSaveAsAndOpen() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/\nprint(1)");
    const QString b = folder.path("b.okv");
    const QString c = folder.file("c.okv", "/being/\nprint(\"c\")");
    FakeDialogs dialogs;
    VOKEditor window(a);
    QVERIFY(shown(window));
    type_at_end(window, "2");
    QVERIFY(window.document()->modified());
    auto* editor = window.editor_column()->editor();
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(contents(a), QByteArray("/being/\nprint(1)2"));
    QVERIFY(!window.document()->modified());
    QVERIFY(!editor->document()->isModified());
    QVERIFY(dialogs.asked.isEmpty());

    type_at_end(window, "3");
    QVERIFY2(window.document()->modified(), "typing after a save marks the program changed again");
    dialogs.answers = {b};
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialogs.asked, QStringList{"保存 .okv 文件|okv|" + FILTERS + "|" + a});
    QCOMPARE(contents(b), QByteArray("/being/\nprint(1)23"));
    QCOMPARE(label(window), QString("b.okv"));
    QCOMPARE(window.current_file(), b);

    dialogs.answers = {c};
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(dialogs.asked.last(), "打开 .okv 文件|" + FILTERS);
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(\"c\")"));
    QCOMPARE(label(window), QString("c.okv"));
    QCOMPARE(window.status_bar()->text(), QString("VOK v1.1  |  行数: 2"));
    QVERIFY(!window.runner()->_running());
    QVERIFY(dialogs.shown.isEmpty());
}

void WindowFiles::savingAnUnnamedProgramAsksForAName() {
    ProjectFolder folder;
    FakeDialogs dialogs;
    VOKEditor window;
    QVERIFY(shown(window));
    auto* save = window.findChild<QPushButton*>("save_button");
    save->click();  // cancelled
    QCOMPARE(dialogs.asked, QStringList{"保存 .okv 文件|okv|" + FILTERS + "|"});
    QCOMPARE(label(window), QString("未命名.okv"));
    const QString path = folder.path("欢迎.okv");
    dialogs.answers = {path};
    save->click();
    QCOMPARE(contents(path), QByteArray(vok::app::DEFAULT_CODE));
    QCOMPARE(label(window), QString("欢迎.okv"));
    QCOMPARE(window.windowTitle(), QString("VOK 编辑器 v1.1 — Voyage Of Knowing"));
}

void WindowFiles::theTreeShowsTheProjectAndOpensFiles() {
    ProjectFolder folder;
    folder.file("a.okv", "/being/\nprint(\"a\")");
    const QString b = folder.file("b.okv");
    FakeDialogs dialogs;
    VOKEditor window;
    QVERIFY(shown(window));
    vok::project::ProjectTree& tree = *window.project_panel()->project_tree();
    QCOMPARE(window.project_panel()->project_root(), QCoreApplication::applicationDirPath());
    QTRY_VERIFY2(vok::testing::row_named(tree, "📁 lib"), "filled at start-up");

    QVERIFY(show_project(window, folder.path()));
    QCOMPARE(vok::testing::tree_lines(tree), QStringList({"📄 a.okv", "📄 b.okv"}));
    const auto double_click = [&](const QString& row) {
        const QPoint at = tree.visualItemRect(vok::testing::row_named(tree, row)).center();
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {},
                           tree.viewport()->mapTo(&window, at));
    };
    double_click("📄 a.okv");
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(\"a\")"));
    QCOMPARE(label(window), QString("a.okv"));
    QVERIFY(!window.runner()->_running());

    QFile::remove(b);
    double_click("📄 b.okv");
    QCOMPARE(window.output()->toPlainText().split('\n').last(), "文件不存在: " + b);
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(\"a\")"));
    QCOMPARE(label(window), QString("a.okv"));
    QVERIFY(dialogs.shown.isEmpty());
}

void WindowFiles::deletingTheOpenFileKeepsItsText() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/\nprint(\"a\")");
    FakeDialogs dialogs;
    dialogs.yes_no = {true};
    VOKEditor window(a);
    QVERIFY(shown(window));
    QVERIFY(show_project(window, folder.path()));
    window.file_commands()->show_menu(a, QPoint(0, 0));
    window.file_commands()->menu()->close();
    window.file_commands()->_delete_file();
    QVERIFY(!QFileInfo::exists(a));
    QCOMPARE(label(window), QString("未命名.okv"));
    QCOMPARE(window.current_file(), QString());
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(\"a\")"));
    QCOMPARE(window.output()->toPlainText().split('\n').last(),
             QString("🗑️ 已删除: a.okv"));
    QTRY_VERIFY(window.project_panel()->project_tree()->topLevelItemCount() == 0);
    window.activateWindow();  // the menu had the keyboard
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.editor_column()->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.asked.last(), "保存 .okv 文件|okv|" + FILTERS + "|");
    QDir(vok::testing::test_trash()).removeRecursively();
}

void WindowFiles::renamingTheOpenFileRenamesTheLabel() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv");
    FakeDialogs dialogs;
    dialogs.answers = {"新名字"};
    VOKEditor window(a);
    QVERIFY(shown(window));
    QVERIFY(show_project(window, folder.path()));
    window.file_commands()->show_menu(a, QPoint(0, 0));
    window.file_commands()->menu()->close();
    window.file_commands()->_rename_file();
    QCOMPARE(label(window), QString("新名字.okv"));
    QCOMPARE(window.current_file(), folder.path("新名字.okv"));
    QCOMPARE(window.output()->toPlainText().split('\n').last(),
             QString("✏️ 已重命名: a.okv → 新名字.okv"));
    QTRY_COMPARE(vok::testing::tree_lines(*window.project_panel()->project_tree()),
                 QStringList{"📄 新名字.okv"});
}

void WindowFiles::unsavedTextComesBackAfterAClose() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/\nprint(1)");
    {
        FakeDialogs dialogs;
        VOKEditor window(a);
        QVERIFY(shown(window));
        type_at_end(window, "#print(2)");
        QVERIFY(window.close());  // asks nothing
        QVERIFY(dialogs.asked.isEmpty());
    }
    FakeDialogs dialogs;
    dialogs.yes_no = {true};
    VOKEditor window;
    QCOMPARE(dialogs.asked, QStringList{recovery_question("a.okv")});
    QCOMPARE(window.editor_column()->code(), QString("/being/\nprint(1)#print(2)"));
    QCOMPARE(label(window), QString("a.okv"));
    QCOMPARE(window.current_file(), a);
    QVERIFY(window.document()->modified());
    QVERIFY(window.editor_column()->editor()->document()->isModified());
    QVERIFY2(!window.runner()->_running(), "a text brought back is not run");
    QCOMPARE(contents(a), QByteArray("/being/\nprint(1)"));
    QVERIFY(shown(window));
    QTest::keyClick(window.editor_column()->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(contents(a), QByteArray("/being/\nprint(1)#print(2)"));
    QVERIFY(!QFileInfo::exists(window.recovery()->record_file()));
}

void WindowFiles::aDeclinedRecoveryShowsTheWelcome() {
    {
        FakeDialogs dialogs;
        VOKEditor window;
        QVERIFY(shown(window));
        window.editor_column()->set_code("/being/\nprint(\"未保存\")");
        window.close();
    }
    FakeDialogs dialogs;
    dialogs.yes_no = {false};
    VOKEditor window;
    QCOMPARE(dialogs.asked, QStringList{recovery_question("未命名.okv")});
    QCOMPARE(window.editor_column()->code(), QString::fromUtf8(vok::app::DEFAULT_CODE));
    QVERIFY(window.runner()->_running());
    QVERIFY(!QFileInfo::exists(window.recovery()->record_file()));
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

void WindowFiles::aCloseWithNothingUnsavedKeepsNothing() {
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/");
    {
        FakeDialogs dialogs;
        VOKEditor window(a);
        QVERIFY(shown(window));
        type_at_end(window, "x");
        window.recovery()->write_timer()->setInterval(0);
        QTRY_VERIFY(QFileInfo::exists(window.recovery()->record_file()));
        QTest::keyClick(window.editor_column()->editor(), Qt::Key_Backspace);
        window.close();  // the text is the file's again
    }
    FakeDialogs dialogs;
    VOKEditor welcome;  // the welcome program, unchanged
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(shown(welcome));
    welcome.close();
    VOKEditor again;
    QVERIFY(dialogs.asked.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!again.runner()->_running(), RUN_TIMEOUT_MS);
}

void WindowFiles::textTypedBeforeAKillComesBack() {
#ifdef Q_OS_UNIX
    const QString typed = "#print(42)";  // keys the test can press: ASCII
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VOK_QT_TEST", "RecoveryChild");
    env.insert("VOK_RECOVERY_CHILD", typed);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("kept for recovery") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("kept for recovery"), out.constData());
    child.kill();  // SIGKILL: nothing of the workbench runs any more
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    FakeDialogs dialogs;
    dialogs.yes_no = {true};
    VOKEditor window;
    QCOMPARE(dialogs.asked, QStringList{recovery_question("未命名.okv")});
    QCOMPARE(window.editor_column()->code(), QString::fromUtf8(vok::app::DEFAULT_CODE) + typed);
    QCOMPARE(label(window), QString("未命名.okv"));
    QVERIFY(window.document()->modified());
#else
    QSKIP("kills the child with a Unix signal");
#endif
}

void WindowFiles::anUnreadableStartupFileFallsBackToTheWelcome() {
    ProjectFolder folder;
    const QString path = folder.file("gbk.okv", "\xC4\xE3\xBA\xC3");
    FakeDialogs dialogs;
    VOKEditor window(path);
    QCOMPARE(dialogs.shown, QStringList{"无法打开文件|文件不是有效的 UTF-8 文本"});
    QCOMPARE(window.editor_column()->code(), QString::fromUtf8(vok::app::DEFAULT_CODE));
    QCOMPARE(label(window), QString("未命名.okv"));
    QVERIFY(window.runner()->_running());
    QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), RUN_TIMEOUT_MS);
}

VOK_QT_TEST(WindowFiles)
#include "files_test.moc"
