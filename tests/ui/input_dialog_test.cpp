// The question a running program asks: no nested event loop, ■ 停止 and Ctrl+. in it, the
// owner's window held back from input while it is open but free to close.
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "qt_suite.h"
#include "ui/input_dialog.h"

using vok::ui::open_input_dialog;

namespace {

QInputDialog* open_dialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QInputDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QPushButton* button_named(QInputDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

struct Owner {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    Owner() {
        window.resize(300, 200);
        window.show();
    }
};

}  // namespace

class InputDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void answersWithoutANestedLoop_data();
    void answersWithoutANestedLoop();
    void offersTheStopControl();
    void closingItAnswersNothing();
    void holdsBackInputToItsOwner();
};

void InputDialogTest::answersWithoutANestedLoop_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::newRow("answered") << true << "小明";
    QTest::newRow("cancelled") << false << "<none>";
}

void InputDialogTest::answersWithoutANestedLoop() {
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    Owner owner;
    QString got = "<not yet>";
    open_input_dialog(
        &owner.window, "VOK 输入", "你叫什么名字?",
        [&got](std::optional<QString> text) { got = text.value_or("<none>"); }, [] {});
    QCOMPARE(got, QString("<not yet>"));  // the call returned with the dialog open
    QInputDialog* dialog = open_dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("VOK 输入"));
    QCOMPARE(dialog->labelText(), QString("你叫什么名字?"));
    dialog->setTextValue("小明");
    if (accept) {
        dialog->accept();
    } else {
        dialog->reject();
    }
    QCOMPARE(got, answer);
    QTRY_VERIFY(!open_dialog());
}

void InputDialogTest::offersTheStopControl() {
    Owner owner;
    int stops = 0;
    auto close = open_input_dialog(
        &owner.window, "VOK 输入", "?", [](auto) {}, [&stops] { ++stops; });
    QInputDialog* dialog = open_dialog();
    QVERIFY(dialog);
    QPushButton* stop = button_named(*dialog, "■ 停止");
    QVERIFY2(stop, "the dialog offers ■ 停止");
    // A program's prompt is shown as written.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    stop->click();
    QCOMPARE(stops, 1);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(stops, 2);
    close();
}

void InputDialogTest::closingItAnswersNothing() {
    Owner owner;
    int answers = 0;
    auto close = open_input_dialog(
        &owner.window, "VOK 输入", "?", [&answers](auto) { ++answers; }, [] {});
    QVERIFY(open_dialog());
    close();
    QTRY_VERIFY(!open_dialog());
    QCOMPARE(answers, 0);
    close();  // closing twice is harmless
}

void InputDialogTest::holdsBackInputToItsOwner() {
    Owner owner;
    auto close = open_input_dialog(
        &owner.window, "VOK 输入", "?", [](auto) {}, [] {});
    QTest::keyClicks(owner.edit, "typed");
    QCOMPARE(owner.edit->text(), QString());
    close();
    QTRY_VERIFY(!open_dialog());
    QTest::keyClicks(owner.edit, "typed");
    QCOMPARE(owner.edit->text(), QString("typed"));
}

VOK_QT_TEST(InputDialogTest)
#include "input_dialog_test.moc"
