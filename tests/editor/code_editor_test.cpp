// The code editor: its text holds line feeds only, its gutter sits at its left and counts the
// lines, the wheel scrolls whole lines, and Tab inserts blanks.
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include "editor/code_editor.h"
#include "editor/editor_column.h"
#include "qt_suite.h"

using vok::editor::CodeEditor;

class CodeEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void lineBreaks_data();
    void lineBreaks();
    void pastedSoftBreaksBecomeLines();
    void gutterIsFourDigitsWideAtTheLeft();
    void lineCount_data();
    void lineCount();
    void typedLinesAreCounted();
    void wheel_data();
    void wheel();
    void tabInsertsFourBlanks();
    void codeIsGreyAndTheCursorWhite();
};

void CodeEditorTest::lineBreaks_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::NoModifier) << int(Qt::Key_Return);
    QTest::newRow("Shift+Enter") << int(Qt::ShiftModifier) << int(Qt::Key_Return);
    QTest::newRow("Shift+keypad Enter")
        << int(Qt::ShiftModifier | Qt::KeypadModifier) << int(Qt::Key_Enter);
}

void CodeEditorTest::lineBreaks() {
    QFETCH(int, modifiers);
    QFETCH(int, key);
    CodeEditor editor;
    editor.setPlainText("/being/");
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClicks(&editor, "print(1)");
    QCOMPARE(editor.code(), QString("/being/\nprint(1)"));
    QCOMPARE(editor.blockCount(), 2);
}

void CodeEditorTest::pastedSoftBreaksBecomeLines() {
    CodeEditor editor;
    QGuiApplication::clipboard()->setText(QString("/being/") + QChar::LineSeparator +
                                          "a = 1\r\nb = 2\rc = 3");
    editor.paste();
    QCOMPARE(editor.code(), QString("/being/\na = 1\nb = 2\nc = 3"));
    QCOMPARE(editor.blockCount(), 4);
    editor.undo();
    QCOMPARE(editor.code(), QString());
}

void CodeEditorTest::gutterIsFourDigitsWideAtTheLeft() {
    CodeEditor editor;
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const int digit = editor.fontMetrics().horizontalAdvance('0');
    QVERIFY(editor.gutter_width() >= 4 * digit && editor.gutter_width() < 5 * digit + 10);
    QCOMPARE(editor.gutter()->geometry().left(), 0);
    QCOMPARE(editor.gutter()->width(), editor.gutter_width());
    QVERIFY2(editor.viewport()->geometry().left() >= editor.gutter_width(),
             "the text starts right of the gutter");
}

void CodeEditorTest::lineCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("one line") << "/being/" << 1;
    QTest::newRow("two lines") << "/being/\nprint(1)" << 2;
    QTest::newRow("two lines and a final line feed") << "/being/\nprint(1)\n" << 3;
    QTest::newRow("blank lines") << "\n\n\n" << 4;
}

void CodeEditorTest::lineCount() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    vok::editor::EditorColumn column;
    QSignalSpy counted(&column, &vok::editor::EditorColumn::line_count_changed);
    column.set_code("one\ntwo\nthree\nfour\nfive\nsix");
    column.set_code(text);
    QVERIFY(!counted.isEmpty());
    QCOMPARE(counted.last().at(0).toInt(), lines);
}

void CodeEditorTest::typedLinesAreCounted() {
    vok::editor::EditorColumn column;
    QSignalSpy counted(&column, &vok::editor::EditorColumn::line_count_changed);
    column.set_code("/being/");
    column.editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(column.editor(), Qt::Key_Return);
    QCOMPARE(counted.last().at(0).toInt(), 2);
    QTest::keyClick(column.editor(), Qt::Key_Backspace);
    QCOMPARE(counted.last().at(0).toInt(), 1);
}

void CodeEditorTest::wheel_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("lines");
    QTest::newRow("half a notch up") << 60 << 0;
    QTest::newRow("almost a notch down") << -119 << 0;
    QTest::newRow("a notch up") << 120 << -1;
    QTest::newRow("a notch and a half up") << 180 << -1;
    QTest::newRow("two notches down") << -240 << 2;
}

void CodeEditorTest::wheel() {
    QFETCH(int, delta);
    QFETCH(int, lines);
    CodeEditor editor;
    editor.resize(300, 200);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setPlainText(QString(100, '\n'));
    constexpr int TOP = 20;
    editor.verticalScrollBar()->setValue(TOP);
    const QPointF inside(50, 50);
    QWheelEvent event(inside, editor.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(editor.viewport(), &event);
    QVERIFY2(event.isAccepted(), "the wheel goes no further");
    QCOMPARE(editor.verticalScrollBar()->value(), TOP + lines);
    QCOMPARE(editor.cursorForPosition(QPoint(0, 0)).blockNumber(), TOP + lines);
}

void CodeEditorTest::tabInsertsFourBlanks() {
    CodeEditor editor;
    editor.setPlainText("if a:\n");
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.code(), QString("if a:\n    "));
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.code(), QString("if a:\n        "));
}

// The insertion cursor takes the editor's own text colour, so that is white, and every line of
// code, typed or loaded, is given its grey by the colouring.
void CodeEditorTest::codeIsGreyAndTheCursorWhite() {
    CodeEditor editor;
    editor.ensurePolished();
    QCOMPARE(editor.palette().color(QPalette::Text), QColor("#ffffff"));
    editor.setPlainText("a = 1");
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "b = 2");
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        QVERIFY2(!formats.isEmpty(), qPrintable(block.text()));
        QCOMPARE(formats.front().start, 0);
        QCOMPARE(formats.front().length, block.length() - 1);
        QCOMPARE(formats.front().format.foreground().color(), QColor("#d4d4d4"));
    }
}

VOK_QT_TEST(CodeEditorTest)
#include "code_editor_test.moc"
