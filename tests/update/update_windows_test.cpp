// The three update windows: their titles, sizes, texts and layout, and that they stay over
// the workbench and take its input while open.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "qt_suite.h"
#include "update/changelog_window.h"
#include "update/progress_window.h"
#include "update/update_available_window.h"
#include "vok/model.h"

using vok::update::ChangelogWindow;
using vok::update::ProgressWindow;
using vok::update::UpdateAvailableWindow;
using vok::update::UpdateDocument;

Q_DECLARE_METATYPE(UpdateDocument)

namespace {

// Shows `window` over `owner` and waits until it is laid out on screen.
bool shown_over(QWidget& owner, QDialog& window) {
    owner.show();
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Where the box's first character starts, from the box's top left corner.
QPoint text_start(const QPlainTextEdit& box) {
    const QRect first = box.cursorRect(QTextCursor(box.document()));
    return box.viewport()->mapTo(&box, first.topLeft());
}

void modal_over(QDialog& window, QWidget& owner) {
    QCOMPARE(window.parentWidget(), &owner);
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
}

}  // namespace

class UpdateWindows : public QObject {
    Q_OBJECT
  private slots:
    void newVersionWindowShowsTheDocument_data();
    void newVersionWindowShowsTheDocument();
    void newVersionWindowLayout();
    void whatTheServerSentIsPlainText();
    void updateNowHandsOverTheAddress_data();
    void updateNowHandsOverTheAddress();
    void progressWindow();
    void changelogWindow();
};

void UpdateWindows::newVersionWindowShowsTheDocument_data() {
    QTest::addColumn<UpdateDocument>("document");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("notes");
    QTest::newRow("all") << UpdateDocument{"1.2", "新增：声音\n修复：按钮", "https://a/s.exe"}
                         << "🎉 发现新版本 v1.2"
                         << "新增：声音\n修复：按钮";
    QTest::newRow("no notes") << UpdateDocument{"2", std::nullopt, std::nullopt}
                              << "🎉 发现新版本 v2"
                              << "（无更新说明）";
    QTest::newRow("no version") << UpdateDocument{std::nullopt, "x", std::nullopt}
                                << "🎉 发现新版本 v?"
                                << "x";
    QTest::newRow("empty notes") << UpdateDocument{"1.2", "", std::nullopt} << "🎉 发现新版本 v1.2"
                                 << "";
}

void UpdateWindows::newVersionWindowShowsTheDocument() {
    QFETCH(UpdateDocument, document);
    QFETCH(QString, heading);
    QFETCH(QString, notes);
    QWidget owner;
    UpdateAvailableWindow window(document, &owner);
    QCOMPARE(window.windowTitle(), QString("发现新版本"));
    QCOMPARE(window.heading()->text(), heading);
    QCOMPARE(window.current_version()->text(), QString("当前版本 v1.1"));
    QCOMPARE(window.notes()->toPlainText(), notes);
    QVERIFY(window.notes()->isReadOnly());
    QCOMPARE(window.update_button()->text(), QString("立即更新"));
    QCOMPARE(window.later_button()->text(), QString("稍后提醒"));
    modal_over(window, owner);
}

void UpdateWindows::newVersionWindowLayout() {
    QWidget owner;
    auto* window = new UpdateAvailableWindow({"1.2", "x", "https://a/s.exe"}, &owner);
    QVERIFY(shown_over(owner, *window));
    QCOMPARE(window->size(), QSize(460, 320));
    const QRect heading = window->heading()->geometry();
    QCOMPARE(heading.top(), 14);
    QCOMPARE(window->current_version()->geometry().top(), heading.bottom() + 1 + 4);
    QCOMPARE(window->heading()->font().pointSize(), 14);
    QVERIFY(window->heading()->font().bold());
    // The text box fills the middle, 14 pixels in from either side.
    const QRect notes = window->notes()->geometry();
    QCOMPARE(notes.left(), 14);
    QCOMPARE(notes.right(), 460 - 14 - 1);
    QCOMPARE(notes.top(), window->current_version()->geometry().bottom() + 1 + 10);
    QCOMPARE(window->notes()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(text_start(*window->notes()), QPoint(12, 8));
    // The buttons sit at the bottom right, "立即更新" rightmost, 6 pixels around each.
    const QRect update = window->update_button()->geometry();
    const QRect later = window->later_button()->geometry();
    const QPoint update_in_window = window->update_button()->mapTo(window, QPoint(0, 0));
    QCOMPARE(update_in_window.x() + update.width(), 460 - 14 - 6);
    QCOMPARE(update_in_window.y() + update.height(), 320 - 14);
    QCOMPARE(update.left() - later.right() - 1, 12);
    QCOMPARE(window->notes()->mapTo(window, QPoint(0, window->notes()->height())).y() + 8,
             update_in_window.y());
    window->close();
}

void UpdateWindows::whatTheServerSentIsPlainText() {
    QWidget owner;
    const QString version = "<b>1.2</b><img src=\"x.png\">" + QString(5000, u'9');
    auto* window = new UpdateAvailableWindow({version, "<h1>大字</h1>", std::nullopt}, &owner);
    QVERIFY(shown_over(owner, *window));
    QCOMPARE(window->heading()->textFormat(), Qt::PlainText);
    QCOMPARE(window->heading()->text(), "🎉 发现新版本 v" + version);
    QCOMPARE(window->notes()->toPlainText(), QString("<h1>大字</h1>"));
    QCOMPARE(window->size(), QSize(460, 320));  // a long version does not widen the window
    window->close();
}

void UpdateWindows::updateNowHandsOverTheAddress_data() {
    QTest::addColumn<UpdateDocument>("document");
    QTest::addColumn<QString>("address");
    QTest::newRow("given") << UpdateDocument{"1.2", std::nullopt, "https://a/s.exe"}
                           << "https://a/s.exe";
    QTest::newRow("absent: empty")
        << UpdateDocument{"1.2", std::nullopt, std::nullopt} << QString();
}

void UpdateWindows::updateNowHandsOverTheAddress() {
    QFETCH(UpdateDocument, document);
    QFETCH(QString, address);
    QWidget owner;
    QPointer<UpdateAvailableWindow> window = new UpdateAvailableWindow(document, &owner);
    QVERIFY(shown_over(owner, *window));
    QStringList requested;
    connect(window, &UpdateAvailableWindow::update_requested,
            [&](const QString& url) { requested << url; });
    window->update_button()->click();
    QCOMPARE(requested, QStringList{address});
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!window);  // closed windows go
}

void UpdateWindows::progressWindow() {
    QWidget owner;
    auto* window = new ProgressWindow(&owner);
    modal_over(*window, owner);
    QCOMPARE(window->windowTitle(), QString("VOK 更新"));
    QVERIFY(shown_over(owner, *window));
    QCOMPARE(window->size(), QSize(430, 130));
    QCOMPARE(window->bar()->width(), 370);
    QCOMPARE(window->bar()->x(), (430 - 370) / 2);
    QCOMPARE(window->bar()->minimum(), 0);
    QCOMPARE(window->bar()->maximum(), 0);  // moving back and forth
    QCOMPARE(window->status()->text(), QString("准备中..."));
    const QLabel* heading = window->findChild<QLabel*>();
    QCOMPARE(heading->text(), QString("正在下载 VOK 更新..."));
    QCOMPARE(heading->y(), 14);
    QCOMPARE(window->bar()->y(), heading->geometry().bottom() + 1 + 6);
    QCOMPARE(window->status()->y(), window->bar()->geometry().bottom() + 1 + 8);

    window->show_size_known();
    QCOMPARE(window->bar()->maximum(), 100);
    QCOMPARE(window->bar()->value(), 0);
    window->show_percent(50);
    QCOMPARE(window->bar()->value(), 50);
    QCOMPARE(window->status()->text(), QString("正在下载更新... 50%"));
    window->close();
}

void UpdateWindows::changelogWindow() {
    QWidget owner;
    auto* window = new ChangelogWindow(&owner);
    modal_over(*window, owner);
    QCOMPARE(window->windowTitle(), QString("VOK v1.1 更新日志"));
    QCOMPARE(window->heading()->text(), QString("📜 更新日志"));
    QCOMPARE(window->heading()->font().pointSize(), 13);
    QStringList lines = window->text()->toPlainText().split('\n');
    QCOMPARE(lines.size(), 2 + int(vok::CHANGELOG.size()) + 1);
    QCOMPARE(lines.takeFirst(), QString("版本      日期      更新内容"));
    QCOMPARE(lines.takeFirst(), QString(58, '-'));
    QCOMPARE(lines.takeLast(), QString());  // the last entry ends with a line feed too
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i],
                 QString::fromUtf8(vok::CHANGELOG[i].data(), qsizetype(vok::CHANGELOG[i].size())));
    QVERIFY(lines.first().startsWith("1.1      2026/8/9      "));
    QVERIFY(window->text()->isReadOnly());
    QCOMPARE(window->text()->wordWrapMode(), QTextOption::WrapAnywhere);

    owner.show();
    window->present();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(620, 300));
    QCOMPARE(window->heading()->y(), 14);
    const QRect text = window->text()->geometry();
    QCOMPARE(text.top(), window->heading()->geometry().bottom() + 1 + 8);
    QCOMPARE(text.left(), 14);
    QCOMPARE(text.right(), 620 - 14 - 1);
    QCOMPARE(text.bottom(), 300 - 14 - 1);
    QVERIFY(window->focus_timer()->isActive());
    QCOMPARE(window->focus_timer()->interval(), 10);
    QTRY_VERIFY(window->text()->hasFocus());
    QCOMPARE(window->text()->horizontalScrollBar()->maximum(), 0);  // long lines wrap
    QCOMPARE(text_start(*window->text()), QPoint(12, 8));
    window->close();
}

VOK_QT_TEST(UpdateWindows)
#include "update_windows_test.moc"
