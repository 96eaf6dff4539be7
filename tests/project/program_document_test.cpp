// The open program: its file, its name as the toolbar shows it, and what a failed load leaves.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "project/program_document.h"
#include "qt_suite.h"

using vok::project::ProgramDocument;
using vok::project::ReadFailure;

class ProgramDocumentTest : public QObject {
    Q_OBJECT
  private slots:
    void loads_data();
    void loads();
    void aFailedLoadKeepsTheOpenFile();
};

void ProgramDocumentTest::loads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("/being/\nprint(1)") << "/being/\nprint(1)";
    QTest::newRow("mark and CR LF")
        << QByteArray("\xEF\xBB\xBF/being/\r\nprint(1)\r\n") << "/being/\nprint(1)\n";
    QTest::newRow("CR alone") << QByteArray("/being/\rprint(1)") << "/being/\nprint(1)";
}

void ProgramDocumentTest::loads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString path = folder.filePath("猜数字.okv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ProgramDocument document;
    QCOMPARE(document.display_name(), QString("未命名.okv"));
    document.set_modified(true);
    QSignalSpy moved(&document, &ProgramDocument::path_changed);
    const auto read = document.load(path);
    QCOMPARE(std::get<QString>(read), text);
    QCOMPARE(document.path(), path);
    QCOMPARE(document.display_name(), QString("猜数字.okv"));
    QCOMPARE(document.folder(), QFileInfo(path).absolutePath());
    QVERIFY(!document.modified());
    QCOMPARE(moved.count(), 1);
}

void ProgramDocumentTest::aFailedLoadKeepsTheOpenFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath("a.okv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("/being/");
    file.close();
    ProgramDocument document;
    QVERIFY(std::holds_alternative<QString>(document.load(path)));
    document.set_modified(true);
    QVERIFY(std::holds_alternative<ReadFailure>(document.load(folder.filePath("nothing.okv"))));
    QCOMPARE(document.path(), path);
    QVERIFY2(document.modified(), "the text shown is still the changed one");
}

VOK_QT_TEST(ProgramDocumentTest)
#include "program_document_test.moc"
