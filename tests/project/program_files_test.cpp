// Opening and saving through the dialogs: what is asked, what the editor and the open program
// become, and what a failure leaves.
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "project/program_document.h"
#include "project/program_files.h"
#include "project_folder.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"
#include "write_limit.h"

using vok::project::ProgramDocument;
using vok::project::ProgramFiles;
using vok::testing::contents;
using vok::testing::FakeDialogs;
using vok::testing::ProjectFolder;

namespace {

const QString FILTERS = "VOK 程序 (*.okv);;所有文件 (*.*)";

// ProgramFiles over a text that stands in for the editor.
struct Files {
    QWidget owner;
    ProgramDocument document;
    QString code = "/being/\nprint(1)";
    int shown = 0;  // how often the editor's text was replaced
    QStringList log;
    ProgramFiles files{document,
                       owner,
                       {[this] { return code; },
                        [this](const QString& text) {
                            code = text;
                            ++shown;
                        }},
                       [this](const QString& line) { log << line; }};
};

}  // namespace

class ProgramFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void openAsksWithTheFilters();
    void cancelledDialogsChangeNothing();
    void loadingAMissingFileOnlySaysSo();
    void aFileThatIsNotUtf8IsNotShown();
    void saveAsksOnlyWithoutAFile();
    void saveAsAlwaysAsks();
    void aFailedSaveKeepsFileAndState();
    void startupFile_data();
    void startupFile();
};

void ProgramFilesTest::openAsksWithTheFilters() {
    ProjectFolder folder;
    const QString path = folder.file("猜数字.okv", "/being/\r\nprint(2)\r\n");
    FakeDialogs dialogs;
    dialogs.answers = {path};
    Files f;
    f.document.set_modified(true);
    f.files.open_file();
    QCOMPARE(dialogs.asked, QStringList{"打开 .okv 文件|" + FILTERS});
    QCOMPARE(f.code, QString("/being/\nprint(2)\n"));
    QCOMPARE(f.document.path(), path);
    QCOMPARE(f.document.display_name(), QString("猜数字.okv"));
    QVERIFY(!f.document.modified());
    QVERIFY(!f.document.differs(f.code));
    QVERIFY(dialogs.shown.isEmpty());
}

void ProgramFilesTest::cancelledDialogsChangeNothing() {
    FakeDialogs dialogs;
    Files f;
    f.files.open_file();
    QVERIFY(!f.files.save_file());
    QVERIFY(!f.files.save_file_as());
    QCOMPARE(dialogs.asked.size(), 3);
    QCOMPARE(f.shown, 0);
    QCOMPARE(f.document.path(), QString());
    QVERIFY(dialogs.shown.isEmpty());
}

void ProgramFilesTest::loadingAMissingFileOnlySaysSo() {
    FakeDialogs dialogs;
    Files f;
    ProjectFolder folder;
    const QString gone = folder.path("不见了.okv");
    QVERIFY(!f.files._load_okv(gone));
    QCOMPARE(f.log, QStringList{"文件不存在: " + gone});
    QCOMPARE(f.shown, 0);
    QVERIFY(dialogs.shown.isEmpty());
}

void ProgramFilesTest::aFileThatIsNotUtf8IsNotShown() {
    ProjectFolder folder;
    const QString open = folder.file("a.okv");
    const QString bad = folder.file("gbk.okv", "\xC4\xE3\xBA\xC3");
    FakeDialogs dialogs;
    Files f;
    QVERIFY(f.files._load_okv(open));
    f.code += "x";
    QVERIFY(!f.files._load_okv(bad));
    QCOMPARE(dialogs.shown, QStringList{"无法打开文件|文件不是有效的 UTF-8 文本"});
    QCOMPARE(f.code, QString("/being/\nx"));
    QCOMPARE(f.document.path(), open);
}

void ProgramFilesTest::saveAsksOnlyWithoutAFile() {
    ProjectFolder folder;
    const QString path = folder.path("新程序.okv");
    FakeDialogs dialogs;
    dialogs.answers = {path};
    Files f;
    QSignalSpy renamed(&f.document, &ProgramDocument::path_changed);
    f.document.set_modified(true);
    QVERIFY(f.files.save_file());
    QCOMPARE(dialogs.asked, QStringList{"保存 .okv 文件|okv|" + FILTERS + "|"});
    QCOMPARE(contents(path), QByteArray("/being/\nprint(1)"));
    QCOMPARE(f.document.path(), path);
    QCOMPARE(renamed.count(), 1);
    QVERIFY(!f.document.modified());

    f.code = "/being/\nprint(2)\n";
    QVERIFY(f.files.save_file());
    QCOMPARE(dialogs.asked.size(), 1);  // the open file is used without asking
    QCOMPARE(contents(path), QByteArray("/being/\nprint(2)\n"));
    QVERIFY(!f.document.differs(f.code));
    QVERIFY(dialogs.shown.isEmpty());
}

void ProgramFilesTest::saveAsAlwaysAsks() {
    ProjectFolder folder;
    const QString first = folder.file("a.okv");
    const QString second = folder.path("b.okv");
    FakeDialogs dialogs;
    dialogs.answers = {second};
    Files f;
    QVERIFY(f.files._load_okv(first));
    f.code = "/being/\nprint(3)";
    QVERIFY(f.files.save_file_as());
    QCOMPARE(dialogs.asked, QStringList{"保存 .okv 文件|okv|" + FILTERS + "|" + first});
    QCOMPARE(contents(second), QByteArray("/being/\nprint(3)"));
    QCOMPARE(contents(first), QByteArray("/being/\n"));
    QCOMPARE(f.document.display_name(), QString("b.okv"));
}

void ProgramFilesTest::aFailedSaveKeepsFileAndState() {
#ifdef Q_OS_UNIX
    ProjectFolder folder;
    const QString path = folder.file("a.okv", "/being/\nprint(\"旧的\")");
    FakeDialogs dialogs;
    Files f;
    QVERIFY(f.files._load_okv(path));
    f.code = "/being/\n" + QString("print(\"新的\")\n").repeated(200);
    f.document.set_modified(true);
    {
        vok::testing::WriteLimit limit(64);
        QVERIFY(!f.files.save_file());
    }
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown.first().startsWith("无法保存文件|"));
    QVERIFY(dialogs.shown.first().size() > QString("无法保存文件|").size());
    QCOMPARE(contents(path), QByteArray("/being/\nprint(\"旧的\")"));
    QCOMPARE(f.document.path(), path);
    QVERIFY(f.document.modified());
    QVERIFY(f.document.differs(f.code));

    // Saved under a new name, a failure keeps the old name too.
    dialogs.answers = {folder.path("b.okv")};
    {
        vok::testing::WriteLimit limit(64);
        QVERIFY(!f.files.save_file_as());
    }
    QCOMPARE(f.document.path(), path);
    QVERIFY(!QFileInfo::exists(folder.path("b.okv")));
#else
    QSKIP("the write limit is a Unix resource limit");
#endif
}

void ProgramFilesTest::startupFile_data() {
    QTest::addColumn<QString>("name");  // "<folder>": the test folder itself
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("shown");  // "{path}" stands for the path
    QTest::newRow("readable") << "a.okv" << QByteArray("/being/") << true << "";
    QTest::newRow("empty path") << "" << QByteArray() << false << "";
    QTest::newRow("missing") << "missing.okv" << QByteArray() << false
                             << "无法打开文件|找不到该文件：\n{path}";
    QTest::newRow("a folder") << "<folder>" << QByteArray() << false
                              << "无法打开文件|找不到该文件：\n{path}";
    QTest::newRow("not UTF-8") << "gbk.okv" << QByteArray("\xFF\xFE") << false
                               << "无法打开文件|文件不是有效的 UTF-8 文本";
}

void ProgramFilesTest::startupFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    QFETCH(QString, shown);
    ProjectFolder folder;
    QString path;
    if (name == "<folder>")
        path = folder.path();
    else if (!name.isEmpty())
        path = bytes.isEmpty() ? folder.path(name) : folder.file(name, bytes);
    FakeDialogs dialogs;
    Files f;
    QCOMPARE(f.files._open_initial(path), opened);
    QCOMPARE(dialogs.shown,
             shown.isEmpty() ? QStringList() : QStringList{shown.replace("{path}", path)});
    QCOMPARE(f.document.path(), opened ? path : QString());
    QCOMPARE(f.shown, opened ? 1 : 0);
}

VOK_QT_TEST(ProgramFilesTest)
#include "program_files_test.moc"
