// Completion in the editor: typing opens the list under the cursor, the arrows move through it,
// Tab, Enter or a click put the template in, and every other way closes it.
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "editor/code_editor.h"
#include "editor/completion.h"
#include "editor/suggest_popup.h"
#include "editor_driving.h"
#include "qt_suite.h"

using vok::editor::CodeEditor;
using vok::editor::Completion;
using vok::editor::SuggestPopup;
using vok::testing::colouring_settled;
using vok::testing::fire;
using vok::testing::PARSE_TIMEOUT_MS;

namespace {

enum class Accept { tab, enter, click };

// An editor on screen with the keyboard focus.
struct ShownEditor {
    CodeEditor editor;
    ShownEditor() {
        editor.resize(400, 300);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
    }
    Completion& completion() { return *editor.completion(); }
    // Types `keys` as the user would, then lets the pending completion pass run.
    bool type(const QString& keys) {
        QTest::keyClicks(&editor, keys);
        return fire(editor._cp_after());
    }
    QStringList rows() const {
        QStringList texts;
        SuggestPopup* popup = editor.completion()->_suggest();
        if (!popup || !popup->isVisible()) return texts;
        for (int row = 0; row < popup->list()->count(); ++row)
            texts << popup->list()->item(row)->text();
        return texts;
    }
    int selected_row() const { return editor.completion()->_suggest()->current_row(); }
    QString line() const { return editor.textCursor().block().text(); }
};

QStringList templates_of(const QStringList& rows) {
    QStringList templates;
    for (const QString& row : rows)
        templates << row.section("    · ", 0, 0);
    return templates;
}

QRgb pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & RGB_MASK;
}

}  // namespace

class CompletionTest : public QObject {
    Q_OBJECT
  private slots:
    void keyReleases_data();
    void keyReleases();
    void typingOffers_data();
    void typingOffers();
    void accepting_data();
    void accepting();
    void arrowsStopAtTheEnds();
    void arrowsMoveTheCursorWhenHidden();
    void enterBreaksTheLineWhenHidden();
    void closing_data();
    void closing();
    void closingLeavesAPendingPass();
    void escapeGoesOnToTheWindow();
    void listNeverTakesTheFocus();
    void focusElsewhereCloses();
    void listLooksAndSits();
    void listFallsBackWhenTheCursorIsOutOfSight();
    void undoTakesBackAnAcceptedEntry();
};

void CompletionTest::keyReleases_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asks");    // starts the completion pass's wait
    QTest::addColumn<bool>("closes");  // closes the list at once
    QTest::newRow("a letter") << int(Qt::Key_A) << 0 << true << false;
    // Shift goes up after the letter: its release closes the list, the pass still comes.
    QTest::newRow("a capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << true << true;
    QTest::newRow("a digit") << int(Qt::Key_7) << 0 << true << false;
    QTest::newRow("the slash") << int(Qt::Key_Slash) << 0 << true << false;
    QTest::newRow("a comma") << int(Qt::Key_Comma) << 0 << false << true;
    QTest::newRow("the space bar") << int(Qt::Key_Space) << 0 << false << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << false << true;
    QTest::newRow("a keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << false << true;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << 0 << false << true;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << false << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << false << false;
}

void CompletionTest::keyReleases() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, asks);
    QFETCH(bool, closes);
    ShownEditor shown;
    QCOMPARE(shown.editor._cp_after()->interval(), 120);
    QVERIFY(shown.editor._cp_after()->isSingleShot());
    QVERIFY(shown.type("pr"));
    QVERIFY(shown.completion().shown());
    shown.editor._hl_after()->stop();
    QTest::keyClick(&shown.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(shown.editor._hl_after()->isActive(), "every release asks for colouring");
    QCOMPARE(shown.editor._cp_after()->isActive(), asks);
    QCOMPARE(shown.completion().shown(), !closes);
}

void CompletionTest::typingOffers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("pr") << "pr" << QStringList{"print(\"A\")", "print(str A)"};
    QTest::newRow("i") << "i" << QStringList{"import sm", "import slowmove", "if A:"};
    QTest::newRow("else") << "else" << QStringList{"else:"};
    QTest::newRow("all of /being/") << "/being/" << QStringList{};
    QTest::newRow("/l") << "/l" << QStringList{"/L/A/L/"};
    QTest::newRow("/") << "/"
                       << QStringList{"/being/",
                                      "/bot/A/txt/\"A\"/x=0/y=0",
                                      "/p/A/txt/\"A\"/x=0/y=0",
                                      "/def/(A)#",
                                      "/h/A/h/",
                                      "/L/A/L/",
                                      "/m/A/x=0/y=0",
                                      "/sm/A/x=0/y=0"};
    QTest::newRow("import s") << "import s" << QStringList{"str A"};
    QTest::newRow("a=key(s") << "a=key(s" << QStringList{"key(s)", "key(space)"};
    QTest::newRow("a=key(S") << "a=key(S" << QStringList{};
}

void CompletionTest::typingOffers() {
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    ShownEditor shown;
    QVERIFY2(shown.type(typed), "the last key asked for a completion pass");
    QCOMPARE(templates_of(shown.rows()), offered);
    QCOMPARE(shown.completion().shown(), !offered.isEmpty());
    QCOMPARE(shown.completion()._suggest_items().size(), offered.size());
    if (!offered.isEmpty()) QCOMPARE(shown.selected_row(), 0);
}

void CompletionTest::accepting_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("line");
    QTest::newRow("Tab on the first row") << "pr" << 0 << int(Accept::tab) << "print(\"A\")";
    QTest::newRow("Enter on the second row") << "pr" << 1 << int(Accept::enter) << "print(str A)";
    QTest::newRow("the template's case") << "/l" << 0 << int(Accept::tab) << "/L/A/L/";
    QTest::newRow("after a blank") << "import s" << 0 << int(Accept::enter) << "import str A";
    QTest::newRow("a key name") << "a=key(s" << 1 << int(Accept::tab) << "a=key(space)";
    QTest::newRow("a click on the third row") << "i" << 2 << int(Accept::click) << "if A:";
}

void CompletionTest::accepting() {
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(int, how);
    QFETCH(QString, line);
    ShownEditor shown;
    QVERIFY(shown.type(typed));
    QVERIFY(shown.completion().shown());
    QSignalSpy accepted(&shown.completion(), &Completion::accepted);
    QSignalSpy applied(shown.editor.colouring(), &vok::editor::Colouring::applied);
    const Accept way = Accept(how);
    if (way == Accept::click) {
        QListWidget* list = shown.completion()._suggest()->list();
        const QPoint row = list->visualItemRect(list->item(downs)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    } else {
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(&shown.editor, Qt::Key_Down);
        QCOMPARE(shown.selected_row(), downs);
        QTest::keyClick(&shown.editor, way == Accept::tab ? Qt::Key_Tab : Qt::Key_Return);
    }
    QCOMPARE(shown.editor.code(), line);
    QCOMPARE(shown.editor.blockCount(), 1);
    QVERIFY2(!shown.editor.code().contains('\t'), "no tab character");
    QCOMPARE(shown.editor.textCursor().position(), line.size());
    QVERIFY(!shown.editor.textCursor().hasSelection());
    QVERIFY(!shown.completion().shown());
    QVERIFY(shown.completion()._suggest_items().isEmpty());
    QCOMPARE(accepted.size(), 1);
    // Colouring comes at once, not after the key's wait (which the test keeps from running).
    shown.editor._hl_after()->stop();
    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), 1, PARSE_TIMEOUT_MS);
}

void CompletionTest::arrowsStopAtTheEnds() {
    ShownEditor shown;
    QVERIFY(shown.type("pr"));
    const int cursor = shown.editor.textCursor().position();
    QTest::keyClick(&shown.editor, Qt::Key_Up);
    QCOMPARE(shown.selected_row(), 0);
    QTest::keyClick(&shown.editor, Qt::Key_Down);
    QTest::keyClick(&shown.editor, Qt::Key_Down);
    QCOMPARE(shown.selected_row(), 1);
    QTest::keyClick(&shown.editor, Qt::Key_Up);
    QCOMPARE(shown.selected_row(), 0);
    QVERIFY2(shown.completion().shown(), "the arrows keep the list open");
    QCOMPARE(shown.editor.textCursor().position(), cursor);
}

void CompletionTest::arrowsMoveTheCursorWhenHidden() {
    ShownEditor shown;
    shown.editor.setPlainText("first\nsecond");
    shown.editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&shown.editor, Qt::Key_Up);
    QCOMPARE(shown.editor.textCursor().blockNumber(), 0);
    QTest::keyClick(&shown.editor, Qt::Key_Down);
    QCOMPARE(shown.editor.textCursor().blockNumber(), 1);
}

void CompletionTest::enterBreaksTheLineWhenHidden() {
    ShownEditor shown;
    QVERIFY(shown.type("zz"));
    QVERIFY(!shown.completion().shown());
    QTest::keyClick(&shown.editor, Qt::Key_Return);
    QCOMPARE(shown.editor.code(), QString("zz\n"));
}

void CompletionTest::closing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("a click in the editor") << "click";
    QTest::newRow("a comma's release") << "comma";
    QTest::newRow("Backspace's release") << "backspace";
    QTest::newRow("a pass with nothing to offer") << "nothing";
    QTest::newRow("the editor hidden") << "hide";
}

void CompletionTest::closing() {
    QFETCH(QString, way);
    ShownEditor shown;
    QVERIFY(shown.type("pr"));
    QVERIFY(shown.completion().shown());
    if (way == "escape") QTest::keyClick(&shown.editor, Qt::Key_Escape);
    if (way == "click") QTest::mouseClick(shown.editor.viewport(), Qt::LeftButton);
    if (way == "comma") QTest::keyClick(&shown.editor, Qt::Key_Comma);
    if (way == "backspace") QTest::keyClick(&shown.editor, Qt::Key_Backspace);
    if (way == "nothing") {
        shown.editor.insertPlainText(" ");
        shown.completion()._maybe_suggest();
    }
    if (way == "hide") shown.editor.hide();
    QVERIFY(!shown.completion().shown());
    QVERIFY(shown.completion()._suggest_items().isEmpty());
}

void CompletionTest::closingLeavesAPendingPass() {
    ShownEditor shown;
    QVERIFY(shown.type("p"));
    QTest::keyClicks(&shown.editor, "r");
    QTest::keyClick(&shown.editor, Qt::Key_Shift);
    QVERIFY(!shown.completion().shown());
    QVERIFY2(fire(shown.editor._cp_after()), "the pass is still pending");
    QCOMPARE(templates_of(shown.rows()), QStringList({"print(\"A\")", "print(str A)"}));
}

void CompletionTest::escapeGoesOnToTheWindow() {
    ShownEditor shown;
    for (bool list_shown : {true, false}) {
        if (list_shown) QVERIFY(shown.type("pr"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown.editor, &escape);
        QVERIFY2(!escape.isAccepted(), "the editor leaves Escape to the window");
        QVERIFY(!shown.completion().shown());
    }
}

void CompletionTest::listNeverTakesTheFocus() {
    ShownEditor shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.editor));
    QVERIFY(shown.type("pr"));
    SuggestPopup* popup = shown.completion()._suggest();
    QVERIFY(popup->isWindow());
    const Qt::WindowFlags flags = popup->windowFlags();
    QVERIFY(flags.testFlag(Qt::Tool));
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(popup->focusPolicy(), Qt::NoFocus);
    QCOMPARE(popup->list()->focusPolicy(), Qt::NoFocus);
    // Qt's offscreen platform activates every window it shows; the list stays open all the same.
    QCoreApplication::processEvents();
    QVERIFY(shown.completion().shown());
    QTest::keyClicks(&shown.editor, "i");
    QCOMPARE(shown.editor.code(), QString("pri"));
    QVERIFY(fire(shown.editor._cp_after()));
    QCOMPARE(templates_of(shown.rows()), QStringList({"print(\"A\")", "print(str A)"}));
}

void CompletionTest::focusElsewhereCloses() {
    ShownEditor shown;
    QLineEdit other;
    other.show();
    QVERIFY(shown.type("pr"));
    other.activateWindow();
    other.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!shown.completion().shown());
}

void CompletionTest::listLooksAndSits() {
    ShownEditor shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.editor));
    shown.editor.setPlainText("\n\n");
    shown.editor.moveCursor(QTextCursor::End);
    QVERIFY(shown.type("   pr"));
    SuggestPopup* popup = shown.completion()._suggest();
    const QRect cell = shown.editor.cursorRect();
    QCOMPARE(popup->pos(), shown.editor.viewport()->mapToGlobal(
                               QPoint(cell.left(), cell.top() + cell.height() + 2)));
    QListWidget* list = popup->list();
    const QFontMetrics metrics(list->font());
    QCOMPARE(list->font().pointSize(), 10);
    QCOMPARE(popup->width(), 36 * metrics.horizontalAdvance('0') + 2);
    QCOMPARE(popup->height(), 8 * metrics.height() + 2);
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(shown.rows().front(), QString("print(\"A\")    · 输出文字"));
    const QImage picture = popup->grab().toImage();
    const int right = picture.width() - 4;
    const int row = metrics.height();
    QCOMPARE(pixel(picture, 0, 0), QRgb(0x3c3c3c));
    QCOMPARE(pixel(picture, right, 1 + row / 2), QRgb(0x094771));
    QCOMPARE(pixel(picture, right, 1 + row + row / 2), QRgb(0x2d2d2d));
    QCOMPARE(pixel(picture, right, 1 + 7 * row + row / 2), QRgb(0x2d2d2d));
}

void CompletionTest::listFallsBackWhenTheCursorIsOutOfSight() {
    ShownEditor shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.editor));
    shown.editor.setPlainText("pr" + QString(200, '\n'));
    shown.editor.moveCursor(QTextCursor::Start);
    shown.editor.moveCursor(QTextCursor::EndOfLine);
    shown.editor.verticalScrollBar()->setValue(shown.editor.verticalScrollBar()->maximum());
    shown.completion()._maybe_suggest();
    QVERIFY(shown.completion().shown());
    QCOMPARE(shown.completion()._suggest()->pos(), shown.editor.mapToGlobal(QPoint(20, 40)));
}

void CompletionTest::undoTakesBackAnAcceptedEntry() {
    ShownEditor shown;
    QVERIFY(shown.type("x = pr"));
    QTest::keyClick(&shown.editor, Qt::Key_Tab);
    QCOMPARE(shown.editor.code(), QString("x = print(\"A\")"));
    QTRY_VERIFY_WITH_TIMEOUT(colouring_settled(shown.editor), PARSE_TIMEOUT_MS);
    shown.editor.undo();
    QCOMPARE(shown.editor.code(), QString("x = pr"));
    shown.editor.redo();
    QCOMPARE(shown.editor.code(), QString("x = print(\"A\")"));
}

VOK_QT_TEST(CompletionTest)
#include "completion_test.moc"
