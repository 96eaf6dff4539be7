// The code editor: its text holds line feeds only, and its gutter sits at its left.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "editor/code_editor.h"
#include "qt_suite.h"

using vok::editor::CodeEditor;

class CodeEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void lineBreaks_data();
    void lineBreaks();
    void pastedSoftBreaksBecomeLines();
    void gutterIsFourDigitsWideAtTheLeft();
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

VOK_QT_TEST(CodeEditorTest)
#include "code_editor_test.moc"
