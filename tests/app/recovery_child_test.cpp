// The workbench process that another test kills: it types into the editor, waits until the
// text is kept for recovery, says so on its output and then waits to be killed. It runs only as
// that test's child (VOK_RECOVERY_CHILD set), never in a normal test run.
#include <QFile>
#include <QTest>
#include <cstdio>
#include <iostream>

#include "app/vok_editor.h"
#include "editor/code_editor.h"
#include "editor/editor_column.h"
#include "project/recovery.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"

class RecoveryChild : public QObject {
    Q_OBJECT
  private slots:
    void typeThenWaitToBeKilled();
};

void RecoveryChild::typeThenWaitToBeKilled() {
    const QString typed = qEnvironmentVariable("VOK_RECOVERY_CHILD");
    if (typed.isEmpty()) QSKIP("runs only as the child of the test that kills it");
    vok::testing::FakeDialogs dialogs;
    vok::app::VOKEditor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* editor = window.editor_column()->editor();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, typed);
    QVERIFY(window.editor_column()->code().endsWith(typed));
    // The workbench's own delay, not a test's: at most a few seconds of typing are at risk.
    const QString record = window.recovery()->record_file();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    std::cout << "kept for recovery" << std::endl;
    std::getchar();  // until killed
}

VOK_QT_TEST(RecoveryChild)
#include "recovery_child_test.moc"
