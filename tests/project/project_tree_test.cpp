// The project tree: which files and folders it lists and in what order, pins at the top of their
// folder, folder links that lead back up, very deep folders, and a folder of many files.
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "project/pin_list.h"
#include "project/project_panel.h"
#include "project/project_scan.h"
#include "project/project_tree.h"
#include "project_folder.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"

using vok::project::MOST_FOLDER_DEPTH;
using vok::project::ProjectPanel;
using vok::project::ProjectTree;
using vok::project::scan_project;
using vok::testing::ProjectFolder;
using vok::testing::row_named;
using vok::testing::tree_lines;

namespace {

QStringList shown_lines(const QString& root, const QSet<QString>& pinned = {}) {
    const std::atomic<bool> cancelled{false};
    ProjectTree tree;
    tree.show_scan(scan_project(root, pinned, cancelled));
    return tree_lines(tree);
}

bool link(const QString& target, const QString& link_path) {
    return QFile::link(target, link_path);
}

}  // namespace

class ProjectTreeTest : public QObject {
    Q_OBJECT
  private slots:
    void listsFoldersFirstThenFilesByName();
    void leavesOutWhatIsNotAProgram();
    void pinsComeFirstInTheirFolder();
    void rowsCarryTheirFilesPath();
    void aMissingFolderShowsThePlaceholder();
    void linksLeadingBackUpAreSkipped();
    void aVeryDeepFolderChainEnds();
    void aCancelledScanStops();
    void aNewerRefreshSupersedesAnOlder();
    void manyFilesFillQuickly();
    void doubleClickOpensFilesOnly();
    void rightClickOffersTheMenuForFilesOnly();
    void choosingAFolderShowsIt();
};

void ProjectTreeTest::listsFoldersFirstThenFilesByName() {
    ProjectFolder folder;
    for (const char* name : {"B.okv", "a.okv", "c.OKV", "notes.txt", "lib/x.py", ".git/config"})
        folder.file(name);
    QCOMPARE(shown_lines(folder.path()), QStringList({"📁 lib", "📄 a.okv", "📄 B.okv", "📄 c.OKV"}));
}

void ProjectTreeTest::leavesOutWhatIsNotAProgram() {
    ProjectFolder folder;
    for (const char* name : {"build/a.okv", "dist/a.okv", "__pycache__/a.okv", "打包输出/a.okv",
                             ".hidden/a.okv", "Build/a.okv", "empty/", "sub/.secret.okv",
                             "sub/deeper/z.okv", "sub/y.okv", "okv", "x.okv.bak", ".okv"}) {
        if (QString(name).endsWith('/'))
            folder.folder(name);
        else
            folder.file(name);
    }
    folder.folder("folder.okv");
    QCOMPARE(shown_lines(folder.path()),
             QStringList({"📁 Build", "  📄 a.okv", "📁 empty", "📁 folder.okv", "📁 sub", "  📁 deeper",
                          "    📄 z.okv", "  📄 .secret.okv", "  📄 y.okv", "📄 .okv"}));
}

void ProjectTreeTest::pinsComeFirstInTheirFolder() {
    ProjectFolder folder;
    for (const char* name : {"B.okv", "a.okv", "c.OKV", "lib/m.okv", "lib/n.okv"})
        folder.file(name);
    const QString in_lib = QString("lib") + QDir::separator() + "n.okv";
    QCOMPARE(shown_lines(folder.path(), {"c.OKV", in_lib, "B.okv"}),
             QStringList({"📁 lib", "  📌 n.okv", "  📄 m.okv", "📌 B.okv", "📌 c.OKV", "📄 a.okv"}));
    QCOMPARE(shown_lines(folder.path(), {"n.okv"}).mid(1, 2),
             QStringList({"  📄 m.okv", "  📄 n.okv"}));  // a pin names a path, not a name
}

void ProjectTreeTest::rowsCarryTheirFilesPath() {
    ProjectFolder folder;
    folder.file("sub/a.okv");
    folder.file("b.okv");
    const std::atomic<bool> cancelled{false};
    ProjectTree tree;
    tree.show_scan(scan_project(folder.path(), {}, cancelled));
    QCOMPARE(ProjectTree::path_of(row_named(tree, "📄 a.okv")), folder.path("sub/a.okv"));
    QCOMPARE(ProjectTree::path_of(row_named(tree, "📄 b.okv")), folder.path("b.okv"));
    QCOMPARE(ProjectTree::path_of(row_named(tree, "📁 sub")), QString());
    QVERIFY2(!row_named(tree, "📁 sub")->isExpanded(), "folders start closed");
}

void ProjectTreeTest::aMissingFolderShowsThePlaceholder() {
    ProjectFolder folder;
    const QString file = folder.file("a.okv");
    for (const QString& root : {QString(), folder.path("none"), file}) {
        const QStringList lines = shown_lines(root);
        QCOMPARE(lines, QStringList{"(未选择项目文件夹)"});
    }
}

void ProjectTreeTest::linksLeadingBackUpAreSkipped() {
    ProjectFolder folder;
    folder.file("x/p.okv");
    folder.folder("y");
    folder.folder("a");
    QVERIFY(link(folder.path(), folder.path("a/up")));
    QVERIFY(link(folder.path("a"), folder.path("a/self")));
    QVERIFY(link(folder.path("y"), folder.path("x/to_y")));
    QVERIFY(link(folder.path("x"), folder.path("y/to_x")));
    QVERIFY(link(folder.path("x/p.okv"), folder.path("y/linked.okv")));
    QCOMPARE(shown_lines(folder.path()),
             QStringList({"📁 a", "📁 x", "  📁 to_y", "    📄 linked.okv", "  📄 p.okv", "📁 y",
                          "  📁 to_x", "    📄 p.okv", "  📄 linked.okv"}));
}

void ProjectTreeTest::aVeryDeepFolderChainEnds() {
    ProjectFolder folder;
    constexpr int DEPTH = 2000;
    const QString chain = QString("/d").repeated(DEPTH).mid(1);
    QVERIFY2(QDir().mkpath(folder.path(chain)), "the chain fits in a path");
    folder.file(chain.left(2 * 10 - 1) + "/ten.okv");
    const QStringList lines = shown_lines(folder.path());
    QCOMPARE(lines.size(), MOST_FOLDER_DEPTH + 1);
    QVERIFY(lines.contains(QString(2 * 10, ' ') + "📄 ten.okv"));
    QCOMPARE(lines.at(MOST_FOLDER_DEPTH - 1), QString(2 * (MOST_FOLDER_DEPTH - 1), ' ') + "📁 d");
}

void ProjectTreeTest::aCancelledScanStops() {
    ProjectFolder folder;
    folder.file("a.okv");
    const std::atomic<bool> cancelled{true};
    const auto scan = scan_project(folder.path(), {}, cancelled);
    QVERIFY(scan.cancelled);
    QVERIFY(scan.rows.empty());
}

void ProjectTreeTest::aNewerRefreshSupersedesAnOlder() {
    ProjectFolder first;
    ProjectFolder second;
    for (int i = 0; i < 2000; ++i)
        first.file(QString("f%1.okv").arg(i));
    second.file("only.okv");
    ProjectPanel panel(first.path("pins.txt"));
    QSignalSpy refreshed(&panel, &ProjectPanel::refreshed);
    panel.set_project_root(first.path());
    panel._refresh_project();
    panel.set_project_root(second.path());
    panel._refresh_project();
    QTRY_COMPARE(refreshed.count(), 1);
    QCOMPARE(tree_lines(*panel.project_tree()), QStringList{"📄 only.okv"});
}

void ProjectTreeTest::manyFilesFillQuickly() {
    ProjectFolder folder;
    constexpr int FILES = 20000;
    for (int i = 0; i < FILES; ++i)
        QVERIFY(!folder.file(QString("程序%1.okv").arg(i, 5, 10, QChar('0')), "").isEmpty());
    ProjectPanel panel(folder.path("pins.txt"));
    panel.resize(200, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy refreshed(&panel, &ProjectPanel::refreshed);
    panel.set_project_root(folder.path());
    QElapsedTimer clock;
    clock.start();
    panel._refresh_project();
    const qint64 asked_ms = clock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 60000);
    const qint64 total_ms = clock.elapsed();
    ProjectTree& tree = *panel.project_tree();
    QCOMPARE(tree.topLevelItemCount(), FILES);
    QCOMPARE(tree.topLevelItem(0)->text(0), QString("📄 程序00000.okv"));
    QCOMPARE(tree.topLevelItem(FILES - 1)->text(0), QString("📄 程序19999.okv"));
    qInfo("20000 files: the refresh call took %lld ms, the fill %lld ms, the whole refresh %lld ms",
          asked_ms, tree.last_fill_ms(), total_ms);
    QVERIFY2(asked_ms < 100, "the scan runs off the interface thread");
    QVERIFY2(tree.last_fill_ms() < 1000, "the rows are shown in one go");
}

void ProjectTreeTest::doubleClickOpensFilesOnly() {
    ProjectFolder folder;
    folder.file("sub/a.okv");
    folder.file("b.okv");
    ProjectPanel panel(folder.path("pins.txt"));
    panel.resize(200, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.set_project_root(folder.path());
    QSignalSpy refreshed(&panel, &ProjectPanel::refreshed);
    panel.refresh_button()->click();
    QTRY_COMPARE(refreshed.count(), 1);
    ProjectTree& tree = *panel.project_tree();
    QSignalSpy opened(&tree, &ProjectTree::file_opened);
    const auto double_click = [&tree](const QString& text) {
        const QPoint at = tree.visualItemRect(row_named(tree, text)).center();
        // Through the window, as the system delivers clicks: the double click is the second
        // of two quick presses.
        QWidget* window = tree.window();
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           tree.viewport()->mapTo(window, at));
    };
    double_click("📁 sub");
    QCOMPARE(opened.count(), 0);
    QTRY_VERIFY2(row_named(tree, "📁 sub")->isExpanded(), "the folder opens as the view does");
    double_click("📄 b.okv");
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toString(), folder.path("b.okv"));
}

void ProjectTreeTest::rightClickOffersTheMenuForFilesOnly() {
    ProjectFolder folder;
    folder.file("sub/a.okv");
    folder.file("b.okv");
    ProjectPanel panel(folder.path("pins.txt"));
    panel.resize(200, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.set_project_root(folder.path());
    QSignalSpy refreshed(&panel, &ProjectPanel::refreshed);
    panel._refresh_project();
    QTRY_COMPARE(refreshed.count(), 1);
    ProjectTree& tree = *panel.project_tree();
    QSignalSpy asked(&tree, &ProjectTree::file_menu_requested);
    const auto right_click = [&tree](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &event);
    };
    right_click(tree.visualItemRect(row_named(tree, "📁 sub")).center());
    right_click(QPoint(10, tree.viewport()->height() - 5));  // below the last row
    QCOMPARE(asked.count(), 0);
    const QPoint at = tree.visualItemRect(row_named(tree, "📄 b.okv")).center();
    right_click(at);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().at(0).toString(), folder.path("b.okv"));
    QCOMPARE(asked.first().at(1).toPoint(), tree.viewport()->mapToGlobal(at));
    QCOMPARE(tree.currentItem(), row_named(tree, "📄 b.okv"));
}

void ProjectTreeTest::choosingAFolderShowsIt() {
    ProjectFolder folder;
    folder.file("a.okv");
    ProjectFolder other;
    vok::testing::FakeDialogs dialogs;
    ProjectPanel panel(other.path("pins.txt"));
    QSignalSpy refreshed(&panel, &ProjectPanel::refreshed);
    const QString before = panel.project_root();
    panel.choose_folder_button()->click();  // cancelled
    QCOMPARE(panel.project_root(), before);
    QCOMPARE(refreshed.count(), 0);
    dialogs.answers = {folder.path()};
    panel._choose_project_dir();
    QCOMPARE(dialogs.asked, QStringList({"选择项目文件夹|" + before, "选择项目文件夹|" + before}));
    QCOMPARE(panel.project_root(), folder.path());
    QTRY_COMPARE(refreshed.count(), 1);
    QCOMPARE(tree_lines(*panel.project_tree()), QStringList{"📄 a.okv"});
}

VOK_QT_TEST(ProjectTreeTest)
#include "project_tree_test.moc"
