// The window's update parts: the automatic check once the window is up, 🔄 检查更新 and
// 📜 更新日志.
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/vok_editor.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"
#include "update/changelog_window.h"
#include "update/update_available_window.h"
#include "update/updates.h"

using vok::app::VOKEditor;

class UpdateWiring : public QObject {
    Q_OBJECT
  private slots:
    void theAutomaticCheckComesFiveSecondsAfterRun();
    void checkForUpdatesAsksAndSays();
    void changelogOpensItsWindow();
};

void UpdateWiring::theAutomaticCheckComesFiveSecondsAfterRun() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    // Where the check goes nothing is asked: no test reaches the network.
    window.updates()->set_settings({"http://127.0.0.1:9/version.json", {}});
    QTimer* timer = window.updates()->automatic_check_timer();
    QVERIFY(!timer->isActive());
    window.run();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 5000);
    QSignalSpy done(window.updates(), &vok::update::Updates::check_done);
    timer->setInterval(0);  // the test drives the delay
    QVERIFY(done.wait(5000));
    QCOMPARE(dialogs.shown, QStringList());  // a failed automatic check says nothing
}

void UpdateWiring::checkForUpdatesAsksAndSays() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.updates()->set_settings({"http://127.0.0.1:9/version.json", {}});
    QSignalSpy done(window.updates(), &vok::update::Updates::check_done);
    window.actions().check_update->trigger();
    QVERIFY(done.wait(5000));
    QCOMPARE(dialogs.shown,
             QStringList{"检查更新失败|无法连接更新服务器：\n更新地址必须是以 https:// "
                         "开头的安全地址，现在是“http://127.0.0.1:9/version.json”。"});
}

void UpdateWiring::changelogOpensItsWindow() {
    vok::testing::FakeDialogs dialogs;
    VOKEditor window;
    window.show();
    QVERIFY(!window.findChild<vok::update::ChangelogWindow*>());
    window.actions().changelog->trigger();
    auto* changelog = window.findChild<vok::update::ChangelogWindow*>();
    QVERIFY(changelog);
    QVERIFY(changelog->isVisible());
    QCOMPARE(changelog->windowTitle(), QString("VOK v1.1 更新日志"));
    window.actions().changelog->trigger();  // a second one may open beside it
    QCOMPARE(window.findChildren<vok::update::ChangelogWindow*>().size(), 2);
}

VOK_QT_TEST(UpdateWiring)
#include "update_wiring_test.moc"
