// Colouring passes in the editor: what a pass paints, when passes run, that their parse runs on
// a worker and never holds the interface thread, and that a pass leaves the text and its undo
// history alone.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "editor/code_editor.h"
#include "editor/colouring.h"
#include "editor/editor_column.h"
#include "editor_driving.h"
#include "qt_suite.h"
#include "run/workers.h"

using vok::editor::CodeEditor;
using vok::editor::Tag;
using vok::testing::colour_at;
using vok::testing::colouring_settled;
using vok::testing::fire;
using vok::testing::PARSE_TIMEOUT_MS;
using vok::testing::tag_colour;

Q_DECLARE_METATYPE(Tag)

namespace {

// Line 2 has an attribute no button knows (the parser says it cannot recognise it); line 3
// matches no statement at all, which does not turn it red.
const QString PROGRAM = QStringLiteral(
    "/being/\n"
    "/bot/a/txt/\"a\"/q=1\n"
    "hello world if\n"
    "print(\"if\") if\n"
    "/L/a/L/");

// A statement library whose top level waits until `gate` exists (at most 20 s), as a library
// that sleeps or loops at its top level would.
void write_gated_library(const QTemporaryDir& folder, const QString& name, const QString& gate) {
    QDir(folder.path()).mkpath("lib");
    QFile file(folder.filePath("lib/" + name + ".py"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("import os, time\n"
                              "end = time.time() + 20\n"
                              "while not os.path.exists(r'''%1''') and time.time() < end:\n"
                              "    time.sleep(0.01)\n"
                              "def parse_line(text, line, sm_imported):\n"
                              "    return None, None\n")
                   .arg(gate)
                   .toUtf8());
}

void open_gate(const QString& gate) {
    QFile file(gate);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QString long_program(int lines) {
    QStringList text{"/being/"};
    for (int i = 1; i < lines; ++i)
        text << (i % 2 ? QStringLiteral("print(\"line %1\") if x").arg(i)
                       : QStringLiteral("n = %1").arg(i));
    return text.join('\n');
}

// Lets the event loop run until `done`, and reports the longest single turn of the loop: how
// long the interface thread was held at a time.
template <typename Done>
qint64 longest_turn_ms(Done done) {
    qint64 longest = 0;
    QElapsedTimer overall;
    overall.start();
    while (!done() && overall.elapsed() < PARSE_TIMEOUT_MS) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, turn.elapsed());
    }
    return longest;
}

}  // namespace

class ColouringTest : public QObject {
    Q_OBJECT
  private slots:
    void passPaints_data();
    void passPaints();
    void setCodeColoursAtOnce();
    void onePassAfterABurstOfTyping();
    void passLeavesTheUndoHistory();
    void colouredTextFollowsTypingUntilTheNextPass();
    void answerForAnOlderTextIsDropped();
    void sameTextIsNotParsedAgain();
    void folderNamedDuringAParse();
    void blankTextChangesNothing();
    void slowLibraryNeverHoldsTheInterface();
    void newerPassWaitsForTheParseOut();
    void editorGoneWhileItsParseRuns();
    void longProgramRepaintsOnlyChangedLines();
};

void ColouringTest::passPaints_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("colour");
    QTest::newRow("entry") << 1 << 0 << tag_colour(Tag::kw_entry);
    QTest::newRow("unknown attribute: red at its start") << 2 << 0 << tag_colour(Tag::kw_err);
    QTest::newRow("unknown attribute: red at its end") << 2 << 17 << tag_colour(Tag::kw_err);
    QTest::newRow("no form: not red") << 3 << 0 << QString();
    QTest::newRow("no form: its words coloured") << 3 << 12 << tag_colour(Tag::kw_ctrl);
    QTest::newRow("print") << 4 << 0 << tag_colour(Tag::kw_print);
    QTest::newRow("if in quotes") << 4 << 7 << QString();
    QTest::newRow("if after quotes") << 4 << 12 << tag_colour(Tag::kw_ctrl);
    QTest::newRow("show") << 5 << 2 << tag_colour(Tag::kw_show);
    QTest::newRow("show's name") << 5 << 3 << QString();
}

void ColouringTest::passPaints() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, colour);
    CodeEditor editor;
    editor.set_code(PROGRAM);
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(editor, line, column), colour);
}

void ColouringTest::setCodeColoursAtOnce() {
    vok::editor::EditorColumn column;
    QSignalSpy applied(column.editor()->colouring(), &vok::editor::Colouring::applied);
    column.set_code("/being/\nprint(1)");
    QVERIFY2(!column.editor()->_hl_after()->isActive(), "no wait before the pass");
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(*column.editor(), 2, 0), tag_colour(Tag::kw_print));
}

void ColouringTest::onePassAfterABurstOfTyping() {
    CodeEditor editor;
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    QCOMPARE(editor._hl_after()->interval(), 300);
    QVERIFY(editor._hl_after()->isSingleShot());
    QTest::keyClicks(&editor, "/being/");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "wait(1)");
    QVERIFY2(editor._hl_after()->isActive(), "each key release restarts the wait");
    QVERIFY2(!editor.colouring()->parsing(), "nothing runs while the keys come");
    QCOMPARE(applied.size(), 0);
    QVERIFY(fire(editor._hl_after()));
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    QCOMPARE(applied.size(), 1);
    QVERIFY(!editor._hl_after()->isActive());
    QCOMPARE(colour_at(editor, 2, 0), tag_colour(Tag::kw_wait));
}

void ColouringTest::passLeavesTheUndoHistory() {
    CodeEditor editor;
    editor.set_code("/being/");
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "print(1)");
    const int steps = editor.document()->availableUndoSteps();
    QSignalSpy modified(editor.document(), &QTextDocument::modificationChanged);
    QVERIFY(fire(editor._hl_after()));
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(editor, 2, 0), tag_colour(Tag::kw_print));
    QCOMPARE(editor.document()->availableUndoSteps(), steps);
    QCOMPARE(modified.size(), 0);
    while (editor.document()->isUndoAvailable())
        editor.undo();
    QCOMPARE(editor.code(), QString("/being/"));
    editor.redo();
    QVERIFY(editor.code().startsWith("/being/\n"));
}

void ColouringTest::colouredTextFollowsTypingUntilTheNextPass() {
    CodeEditor editor;
    editor.set_code("print(1)");
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&editor, "x");
    // Typed before the word: the word keeps its colour where it now stands, the letter has none.
    QCOMPARE(colour_at(editor, 1, 0), QString());
    QCOMPARE(colour_at(editor, 1, 1), tag_colour(Tag::kw_print));
    QCOMPARE(colour_at(editor, 1, 5), tag_colour(Tag::kw_print));
    QVERIFY(fire(editor._hl_after()));
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(editor, 1, 1), QString());
}

void ColouringTest::answerForAnOlderTextIsDropped() {
    CodeEditor editor;
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    editor.setPlainText("print(1)");
    editor._highlight_code();
    QVERIFY(editor.colouring()->parsing());
    // Changed before the worker's answer is taken in: the answer no longer fits the text.
    editor.moveCursor(QTextCursor::Start);
    editor.insertPlainText("\n");
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    QCOMPARE(applied.size(), 0);
    QCOMPARE(colour_at(editor, 1, 0), QString());
    QCOMPARE(colour_at(editor, 2, 0), QString());
    editor._highlight_code();
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(editor, 2, 0), tag_colour(Tag::kw_print));
}

void ColouringTest::sameTextIsNotParsedAgain() {
    CodeEditor editor;
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    editor.set_code(PROGRAM);
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
    editor._highlight_code();
    QVERIFY2(!editor.colouring()->parsing(), "the last answer serves");
    QCOMPARE(applied.size(), 2);
    QCOMPARE(applied.last().at(0).toInt(), 0);
    QCOMPARE(colour_at(editor, 2, 0), tag_colour(Tag::kw_err));
}

void ColouringTest::folderNamedDuringAParse() {
    QTemporaryDir folder;
    CodeEditor editor;
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    editor.set_code("/being/\nprint(1)");
    QVERIFY(editor.colouring()->parsing());
    editor.set_program_folder(folder.path());
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(editor, 2, 0), tag_colour(Tag::kw_print));
}

void ColouringTest::blankTextChangesNothing() {
    CodeEditor editor;
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    for (const QString& text : {QString(), QString(" \n\t \n")}) {
        editor.set_code(text);
        QVERIFY(!editor.colouring()->parsing());
    }
    QCOMPARE(applied.size(), 0);
}

void ColouringTest::slowLibraryNeverHoldsTheInterface() {
    QTemporaryDir folder;
    const QString gate = folder.filePath("gate");
    write_gated_library(folder, "editor_gated_a", gate);
    CodeEditor editor;
    editor.set_program_folder(folder.path());
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    QElapsedTimer clock;
    clock.start();
    editor.set_code("/being/\nimport editor_gated_a\n/bot/a/txt/\"a\"/q=1");
    // The event loop goes on while the library's top level waits.
    QTest::qWait(200);
    QVERIFY(clock.elapsed() < 2000);
    QVERIFY(editor.colouring()->parsing());
    QCOMPARE(applied.size(), 0);
    open_gate(gate);
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
    QCOMPARE(colour_at(editor, 3, 0), tag_colour(Tag::kw_err));
    QCOMPARE(colour_at(editor, 2, 0), tag_colour(Tag::kw_import));
}

void ColouringTest::newerPassWaitsForTheParseOut() {
    QTemporaryDir folder;
    const QString gate = folder.filePath("gate");
    write_gated_library(folder, "editor_gated_b", gate);
    CodeEditor editor;
    editor.set_program_folder(folder.path());
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    // Earlier tests' workers may still be counting themselves out.
    QVERIFY(vok::run::workers::wait_idle(std::chrono::seconds(5)));
    const int workers_before = vok::run::workers::running();
    editor.set_code("/being/\nimport editor_gated_b\nprint(1)");
    editor.moveCursor(QTextCursor::End);
    for (const char* typed : {" if", " str"}) {
        editor.insertPlainText(typed);
        editor._highlight_code();
    }
    QCOMPARE(vok::run::workers::running(), workers_before + 1);
    open_gate(gate);
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(editor), PARSE_TIMEOUT_MS);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(colour_at(editor, 3, 9), tag_colour(Tag::kw_ctrl));
    QCOMPARE(colour_at(editor, 3, 12), tag_colour(Tag::kw_str));
}

void ColouringTest::editorGoneWhileItsParseRuns() {
    QTemporaryDir folder;
    const QString gate = folder.filePath("gate");
    write_gated_library(folder, "editor_gated_c", gate);
    QVERIFY(vok::run::workers::wait_idle(std::chrono::seconds(5)));
    const int workers_before = vok::run::workers::running();
    {
        CodeEditor editor;
        editor.set_program_folder(folder.path());
        editor.set_code("/being/\nimport editor_gated_c\nprint(1)");
        QVERIFY(editor.colouring()->parsing());
    }
    open_gate(gate);
    QTRY_COMPARE_WITH_TIMEOUT(vok::run::workers::running(), workers_before, PARSE_TIMEOUT_MS);
    QCoreApplication::processEvents();  // the worker's answer finds no editor, and is dropped
}

void ColouringTest::longProgramRepaintsOnlyChangedLines() {
    constexpr int LINES = 200000;
    CodeEditor editor;
    QSignalSpy applied(editor.colouring(), &vok::editor::Colouring::applied);
    QElapsedTimer clock;
    clock.start();
    editor.setPlainText(long_program(LINES));
    const qint64 load_ms = clock.elapsed();
    editor._highlight_code();
    const qint64 first_turn_ms = longest_turn_ms([&] { return !applied.isEmpty(); });
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.last().at(0).toInt(), LINES / 2 + 1);

    QTextCursor cursor(editor.document()->findBlockByNumber(LINES / 2));
    cursor.insertText("wait(1) ");
    clock.restart();
    editor._highlight_code();
    const qint64 start_ms = clock.elapsed();
    const qint64 turn_ms = longest_turn_ms([&] { return applied.size() == 2; });
    QCOMPARE(applied.size(), 2);
    QCOMPARE(applied.last().at(0).toInt(), 1);
    QCOMPARE(colour_at(editor, LINES / 2 + 1, 0), tag_colour(Tag::kw_wait));

    clock.restart();
    editor._highlight_code();
    const qint64 unchanged_ms = clock.elapsed();
    QCOMPARE(applied.last().at(0).toInt(), 0);
    qInfo(
        "%d lines: loading %lld ms; first pass holds the interface %lld ms at most; after one "
        "line's change the pass takes %lld ms to start and holds it %lld ms at most; a pass "
        "over unchanged text takes %lld ms",
        LINES, load_ms, first_turn_ms, start_ms, turn_ms, unchanged_ms);
    // A pass that repainted or re-parsed everything would take seconds here.
    QVERIFY(start_ms + turn_ms < 1000);
    QVERIFY(unchanged_ms < 1000);
}

VOK_QT_TEST(ColouringTest)
#include "colouring_test.moc"
