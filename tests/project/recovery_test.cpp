// Keeping unsaved text for the next start: when the record is written and removed, two
// workbenches side by side, a close, and the offer at start-up.
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "project/program_document.h"
#include "project/program_files.h"
#include "project/recovery.h"
#include "project/recovery_offer.h"
#include "project_folder.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"

using vok::project::decode_record;
using vok::project::encode_record;
using vok::project::ProgramDocument;
using vok::project::Recovery;
using vok::project::RecoveryRecord;
using vok::testing::contents;
using vok::testing::FakeDialogs;
using vok::testing::ProjectFolder;

namespace {

// A workbench's side of recovery: its open program, its editor's text, its slot.
struct Bench {
    explicit Bench(const QString& folder) : recovery(folder, document, [this] { return code; }) {
        recovery.write_timer()->setInterval(0);  // the test drives the delay
    }

    // The editor's text becomes `text`, as typing would make it.
    void type(const QString& text) {
        code = text;
        recovery.note_change();
    }

    std::optional<RecoveryRecord> record() const {
        QFile file(recovery.record_file());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return decode_record(file.readAll());
    }

    ProgramDocument document;
    QString code;
    Recovery recovery;
};

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
  private slots:
    void recordsRoundTrip_data();
    void recordsRoundTrip();
    void keepsTextWhileItDiffersFromItsFile();
    void writesAfterAPauseNotAtEveryKey();
    void twoWorkbenchesKeepTheirOwn();
    void closingKeepsOnlyUnsavedText();
    void offeredBackAtTheNextStart();
    void aDeclinedOfferIsRemoved();
    void nothingToOfferWhenTheFileHoldsTheText();
    void openingAnotherFileNeverPairsItWithTheOldText();
};

void RecoveryTest::recordsRoundTrip_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("unsaved") << ""
                             << "/being/\nprint(1)\n";
    QTest::newRow("named file") << "/home/小明/游戏 1.okv"
                                << "/being/";
    QTest::newRow("line end in the path") << "/tmp/a\nb%.okv"
                                          << "\n\n";
    QTest::newRow("empty") << ""
                           << "";
}

void RecoveryTest::recordsRoundTrip() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    const RecoveryRecord record{path, text};
    QCOMPARE(decode_record(encode_record(record)), std::optional(record));
    QCOMPARE(decode_record("not a record"), std::nullopt);
}

void RecoveryTest::keepsTextWhileItDiffersFromItsFile() {
    QTemporaryDir slot_folder;
    ProjectFolder folder;
    const QString path = folder.file("a.okv", "/being/\nprint(1)");
    Bench bench(slot_folder.path());
    QCOMPARE(bench.recovery.claim(), std::nullopt);
    bench.code = std::get<QString>(bench.document.load(path));
    bench.type("/being/\nprint(12)");
    QVERIFY(bench.recovery.write_timer()->isActive());
    QTRY_COMPARE(bench.record(), std::optional(RecoveryRecord{path, "/being/\nprint(12)"}));

    bench.type("/being/\nprint(1)");  // typed back to what the file holds
    QTRY_VERIFY(!QFileInfo::exists(bench.recovery.record_file()));

    bench.type("/being/\nprint(123)");
    QTRY_VERIFY(bench.record().has_value());
    bench.document.saved(path, bench.code);
    QVERIFY2(!QFileInfo::exists(bench.recovery.record_file()), "removed as soon as saved");
    QCOMPARE(contents(path), QByteArray("/being/\nprint(1)"));  // recovery never writes there
}

void RecoveryTest::writesAfterAPauseNotAtEveryKey() {
    QTemporaryDir slot_folder;
    ProgramDocument document;
    QString code;
    Recovery recovery(slot_folder.path(), document, [&code] { return code; });
    QCOMPARE(recovery.write_timer()->interval(), 2000);
    QVERIFY(recovery.write_timer()->isSingleShot());
    code = "typed";
    recovery.note_change();
    QVERIFY2(!recovery.write_timer()->isActive(), "nothing is kept before a slot is claimed");
    recovery.claim();
    recovery.note_change();
    QVERIFY(recovery.write_timer()->isActive());
    QVERIFY(!QFileInfo::exists(recovery.record_file()));
    recovery.sync();
    QVERIFY(QFileInfo::exists(recovery.record_file()));
}

void RecoveryTest::twoWorkbenchesKeepTheirOwn() {
    QTemporaryDir slot_folder;
    Bench first(slot_folder.path());
    Bench second(slot_folder.path());
    first.recovery.claim();
    second.recovery.claim();
    QVERIFY(first.recovery.record_file() != second.recovery.record_file());
    first.type("first");
    second.type("second");
    first.recovery.sync();
    second.recovery.sync();
    QCOMPARE(first.record()->text, QString("first"));
    QCOMPARE(second.record()->text, QString("second"));
}

void RecoveryTest::closingKeepsOnlyUnsavedText() {
    QTemporaryDir slot_folder;
    {
        Bench saved(slot_folder.path());
        saved.recovery.claim();
        saved.document.set_baseline("same");
        saved.type("same");
        saved.recovery.close();
        Bench unsaved(slot_folder.path());
        unsaved.recovery.claim();
        unsaved.document.set_baseline("welcome");
        unsaved.type("changed");  // not yet written when the window closes
        unsaved.recovery.close();
    }
    QCOMPARE(QDir(slot_folder.path()).entryList({"*.recovery"}).size(), 1);
    Bench next(slot_folder.path());
    QCOMPARE(next.recovery.claim(), std::optional(RecoveryRecord{"", "changed"}));
}

void RecoveryTest::offeredBackAtTheNextStart() {
    QTemporaryDir slot_folder;
    ProjectFolder folder;
    const QString path = folder.file("猜数字.okv", "/being/\nprint(1)");
    {
        Bench before(slot_folder.path());
        before.recovery.claim();
        before.code = std::get<QString>(before.document.load(path));
        before.type("/being/\nprint(2)");
        before.recovery.sync();
    }  // ends without a close, as a crash would
    FakeDialogs dialogs;
    dialogs.yes_no = {true};
    Bench after(slot_folder.path());
    const auto record = after.recovery.claim();
    QVERIFY(record);
    QWidget owner;
    QVERIFY(vok::project::offer_left_behind(*record, after.recovery, after.document, owner,
                                            [&after](const QString& text) { after.code = text; }));
    QCOMPARE(dialogs.asked,
             QStringList{"恢复未保存的程序|上次使用 VOK 时，「猜数字.okv」里还有没保存的修改。\n\n"
                         "要把这些修改恢复到编辑器里吗？选「否」会把它们丢掉。"});
    QCOMPARE(after.code, QString("/being/\nprint(2)"));
    QCOMPARE(after.document.path(), path);
    QVERIFY(after.document.modified());
    QVERIFY2(after.document.differs(after.code), "still unsaved");
    QVERIFY(QFileInfo::exists(after.recovery.record_file()));
    after.type("/being/\nprint(1)");  // back to what the file holds
    QTRY_VERIFY(!QFileInfo::exists(after.recovery.record_file()));
}

void RecoveryTest::aDeclinedOfferIsRemoved() {
    QTemporaryDir slot_folder;
    {
        Bench before(slot_folder.path());
        before.recovery.claim();
        before.type("未命名的程序");
        before.recovery.sync();
    }
    FakeDialogs dialogs;
    Bench after(slot_folder.path());
    const auto record = after.recovery.claim();
    QVERIFY(record);
    QWidget owner;
    int shown = 0;
    QVERIFY(!vok::project::offer_left_behind(*record, after.recovery, after.document, owner,
                                             [&shown](const QString&) { ++shown; }));
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(dialogs.asked.first().contains("「未命名.okv」"));
    QCOMPARE(shown, 0);
    QVERIFY(!QFileInfo::exists(after.recovery.record_file()));
}

void RecoveryTest::nothingToOfferWhenTheFileHoldsTheText() {
    QTemporaryDir slot_folder;
    ProjectFolder folder;
    const QString path = folder.file("a.okv", "/being/");
    {
        Bench before(slot_folder.path());
        before.recovery.claim();
        before.document.load(path);
        before.type("/being/\nsaved elsewhere");
        before.recovery.sync();
    }
    folder.file("a.okv", "/being/\nsaved elsewhere");
    FakeDialogs dialogs;
    Bench after(slot_folder.path());
    const auto record = after.recovery.claim();
    QVERIFY(record);
    QWidget owner;
    QVERIFY(!vok::project::offer_left_behind(*record, after.recovery, after.document, owner,
                                             [](const QString&) {}));
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(!QFileInfo::exists(after.recovery.record_file()));
}

void RecoveryTest::openingAnotherFileNeverPairsItWithTheOldText() {
    QTemporaryDir slot_folder;
    ProjectFolder folder;
    const QString a = folder.file("a.okv", "/being/\nprint(\"a\")");
    const QString b = folder.file("b.okv", "/being/\nprint(\"b\")");
    Bench bench(slot_folder.path());
    bench.recovery.claim();
    QWidget owner;
    vok::project::ProgramFiles files(
        bench.document, owner,
        {[&bench] { return bench.code; }, [&bench](const QString& text) { bench.type(text); }},
        [](const QString&) {});
    QVERIFY(files._load_okv(a));
    bench.type("/being/\nprint(\"a 改了\")");
    bench.recovery.sync();
    QCOMPARE(bench.record(), std::optional(RecoveryRecord{a, "/being/\nprint(\"a 改了\")"}));
    QVERIFY(files._load_okv(b));
    QCOMPARE(bench.record(), std::nullopt);
}

VOK_QT_TEST(RecoveryTest)
#include "recovery_test.moc"
