// The pin list file: what is read from it, and how it is written.
#include <QTest>

#include <QCoreApplication>

#include "project/app_folder.h"
#include "project/pin_list.h"
#include "project_folder.h"
#include "qt_suite.h"

using vok::project::PinList;
using vok::testing::contents;
using vok::testing::ProjectFolder;

class PinListTest : public QObject {
    Q_OBJECT
  private slots:
    void reads_data();
    void reads();
    void writesSortedByCodePoint();
    void anUnwritableFileKeepsThePinsInMemory();
    void theListLivesBesideAWritableProgram();
};

void PinListTest::reads_data() {
    QTest::addColumn<QByteArray>("bytes");  // "<none>": no file
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no file") << QByteArray("<none>") << QStringList();
    QTest::newRow("one a line") << QByteArray("a.okv\nsub/b.okv\n")
                                << QStringList({"a.okv", "sub/b.okv"});
    QTest::newRow("blanks, empty lines, duplicates")
        << QByteArray("  a.okv \r\n\n\t\na.okv\nb.okv") << QStringList({"a.okv", "b.okv"});
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF游戏.okv\n") << QStringList{"游戏.okv"};
}

void PinListTest::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    ProjectFolder folder;
    const QString file =
        bytes == "<none>" ? folder.path(".vok_pinned.txt") : folder.file(".vok_pinned.txt", bytes);
    PinList pins(file);
    pins.add("forgotten.okv");
    pins._load_pinned();
    QStringList read(pins.entries().begin(), pins.entries().end());
    read.sort();
    QCOMPARE(read, entries);
}

void PinListTest::writesSortedByCodePoint() {
    ProjectFolder folder;
    PinList pins(folder.path(".vok_pinned.txt"));
    for (const char* entry : {"b.okv", "😀.okv", "B.okv", "（括号）.okv", "a.okv"})
        pins.add(QString::fromUtf8(entry));
    pins._save_pinned();
    QCOMPARE(QString::fromUtf8(contents(pins.file())),
             QString("B.okv\na.okv\nb.okv\n（括号）.okv\n😀.okv\n"));
    pins.remove("a.okv");
    pins._save_pinned();
    QCOMPARE(QString::fromUtf8(contents(pins.file())),
             QString("B.okv\nb.okv\n（括号）.okv\n😀.okv\n"));
}

void PinListTest::anUnwritableFileKeepsThePinsInMemory() {
    ProjectFolder folder;
    PinList pins(folder.path("no/such/folder/.vok_pinned.txt"));
    pins.add("a.okv");
    pins._save_pinned();
    QVERIFY(pins.contains("a.okv"));
    QVERIFY(!QFileInfo::exists(pins.file()));
}

void PinListTest::theListLivesBesideAWritableProgram() {
    const QDir program(QCoreApplication::applicationDirPath());
    QCOMPARE(vok::project::_pinned_path(), program.filePath(".vok_pinned.txt"));
    QVERIFY2(program.entryList({".vok_probe*"}, QDir::Files | QDir::Hidden).isEmpty(),
             "the look at the folder leaves nothing behind");
}

VOK_QT_TEST(PinListTest)
#include "pin_list_test.moc"
