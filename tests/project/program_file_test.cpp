// Program files on disk: what is read back from the bytes of a file, what is written for a text,
// and that a save which cannot complete leaves the old file as it was.
#include <QTest>

#include "project/program_file.h"
#include "project_folder.h"
#include "qt_suite.h"
#include "write_limit.h"

using vok::project::read_program_file;
using vok::project::ReadFailure;
using vok::project::write_program_file;
using vok::testing::ProjectFolder;

namespace {

#ifdef Q_OS_WIN
const QByteArray LINE_END = "\r\n";
#else
const QByteArray LINE_END = "\n";
#endif

}  // namespace

class ProgramFileTest : public QObject {
    Q_OBJECT
  private slots:
    void roundTrips_data();
    void roundTrips();
    void notUtf8IsAFailure();
    void aFailedSaveKeepsTheOldFile();
    void savingReplacesALongerFileWhole();
};

void ProgramFileTest::roundTrips_data() {
    QTest::addColumn<QByteArray>("on_disk");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    const QByteArray n = LINE_END;
    QTest::newRow("no final line end") << QByteArray("/being/\nprint(1)") << "/being/\nprint(1)"
                                       << "/being/" + n + "print(1)";
    QTest::newRow("final empty line") << QByteArray("/being/\nprint(1)\n") << "/being/\nprint(1)\n"
                                      << "/being/" + n + "print(1)" + n;
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF/being/\n") << "/being/\n"
                                             << "/being/" + n;
    QTest::newRow("CR LF") << QByteArray("/being/\r\na = 1\r\n\r\n") << "/being/\na = 1\n\n"
                           << "/being/" + n + "a = 1" + n + n;
    QTest::newRow("CR alone") << QByteArray("/being/\ra = 1\r") << "/being/\na = 1\n"
                              << "/being/" + n + "a = 1" + n;
    QTest::newRow("mixed ends") << QByteArray("a\r\nb\rc\n") << "a\nb\nc\n"
                                << "a" + n + "b" + n + "c" + n;
    QTest::newRow("Chinese") << QByteArray("^你好^") << "^你好^" << QByteArray("^你好^");
    QTest::newRow("empty") << QByteArray() << "" << QByteArray();
}

void ProgramFileTest::roundTrips() {
    QFETCH(QByteArray, on_disk);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    ProjectFolder folder;
    const QString path = folder.file("程序.okv", on_disk);
    const auto read = read_program_file(path);
    QCOMPARE(std::get<QString>(read), text);
    QCOMPARE(write_program_file(path, text).has_value(), false);
    QCOMPARE(vok::testing::contents(path), written);
    QCOMPARE(std::get<QString>(read_program_file(path)), text);
}

void ProgramFileTest::notUtf8IsAFailure() {
    ProjectFolder folder;
    const QString path = folder.file("gbk.okv", QByteArray("/being/\n\xC4\xE3\xBA\xC3"));
    const auto read = read_program_file(path);
    QCOMPARE(std::get<ReadFailure>(read).message, QString("文件不是有效的 UTF-8 文本"));
    QVERIFY(std::holds_alternative<ReadFailure>(read_program_file(folder.path("none.okv"))));
}

void ProgramFileTest::aFailedSaveKeepsTheOldFile() {
#ifdef Q_OS_UNIX
    ProjectFolder folder;
    const QByteArray old = "/being/\nprint(\"旧的\")";
    const QString path = folder.file("a.okv", old);
    std::optional<vok::project::WriteFailure> failure;
    {
        vok::testing::WriteLimit limit(64);
        failure = write_program_file(path, "/being/\n" + QString("print(1)\n").repeated(100));
    }
    QVERIFY(failure.has_value());
    QVERIFY(!failure->message.isEmpty());
    QCOMPARE(vok::testing::contents(path), old);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.okv"});
#else
    QSKIP("the write limit is a Unix resource limit");
#endif
}

void ProgramFileTest::savingReplacesALongerFileWhole() {
    ProjectFolder folder;
    const QString path = folder.file("a.okv", QByteArray(1000, 'x'));
    QVERIFY(!write_program_file(path, "/being/"));
    QCOMPARE(vok::testing::contents(path), QByteArray("/being/"));
}

VOK_QT_TEST(ProgramFileTest)
#include "program_file_test.moc"
