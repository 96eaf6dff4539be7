// Without a `move` library anywhere, the welcome run reports the missing library for its import
// line and draws nothing.
#include "qt_suite.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "ui/fake_dialogs.h"
#include "app/vok_editor.h"
#include "ui/output_pane.h"
#include "run/run_controller.h"
#include "stage/stage_view.h"

class WelcomeWithoutMove : public QObject {
    Q_OBJECT
  private slots:
    void reportsTheMissingLibrary() {
        QTemporaryDir empty;  // the working folder is searched too
        QVERIFY(QDir::setCurrent(empty.path()));
        vok::testing::FakeDialogs dialogs;
        vok::app::VOKEditor window;
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!window.runner()->_running(), 20000);
        const QStringList lines = window.output()->toPlainText().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(1).startsWith("[第 3 行] ") && lines.at(1).contains("move"),
                 qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QString("❌ 运行出错"));
        QVERIFY(window.stage()->_bot_widgets().isEmpty());
    }
};

VOK_QT_TEST(WelcomeWithoutMove)
#include "welcome_without_move_test.moc"
