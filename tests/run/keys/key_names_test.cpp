#include "qt_suite.h"
#include <QKeyEvent>
#include <QtTest>

#include "run/keys/key_names.h"

using vok::run::is_left_out_modifier;
using vok::run::keysym_name;

class KeyNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void names_data();
    void names();
    void left_out_data();
    void left_out();
};

void KeyNamesTest::names_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<quint32>("scan_code");
    QTest::addColumn<quint32>("virtual_key");
    QTest::addColumn<QString>("name");

    const auto plain = [](const char* row, int key, const char* name) {
        QTest::newRow(row) << key << Qt::KeyboardModifiers() << 0u << 0u << QString(name);
    };
    plain("Return", Qt::Key_Return, "Return");
    plain("keypad Enter", Qt::Key_Enter, "KP_Enter");
    plain("Backspace", Qt::Key_Backspace, "BackSpace");
    plain("Tab", Qt::Key_Tab, "Tab");
    plain("Backtab", Qt::Key_Backtab, "ISO_Left_Tab");
    plain("Escape", Qt::Key_Escape, "Escape");
    plain("Up", Qt::Key_Up, "Up");
    plain("Down", Qt::Key_Down, "Down");
    plain("Left", Qt::Key_Left, "Left");
    plain("Right", Qt::Key_Right, "Right");
    plain("Home", Qt::Key_Home, "Home");
    plain("End", Qt::Key_End, "End");
    plain("PageUp", Qt::Key_PageUp, "Prior");
    plain("PageDown", Qt::Key_PageDown, "Next");
    plain("Insert", Qt::Key_Insert, "Insert");
    plain("Delete", Qt::Key_Delete, "Delete");
    plain("F1", Qt::Key_F1, "F1");
    plain("F24", Qt::Key_F24, "F24");
    plain("Caps Lock", Qt::Key_CapsLock, "Caps_Lock");
    plain("Num Lock", Qt::Key_NumLock, "Num_Lock");
    plain("Pause", Qt::Key_Pause, "Pause");
    plain("Print", Qt::Key_Print, "Print");
    plain("Menu", Qt::Key_Menu, "Menu");
    plain("space", Qt::Key_Space, "space");
    plain("letter", Qt::Key_C, "c");
    plain("digit", Qt::Key_1, "1");
    plain("comma", Qt::Key_Comma, "comma");
    plain("period", Qt::Key_Period, "period");
    plain("slash", Qt::Key_Slash, "slash");
    plain("tilde", Qt::Key_AsciiTilde, "asciitilde");
    plain("no name", Qt::Key_unknown, "");
    QTest::newRow("shifted letter")
        << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << 0u << QString("C");
    QTest::newRow("control letter")
        << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0u << 0u << QString("c");

    // Modifier pairs: left unless the native codes say right (X11 key symbol, Windows scan code
    // with its extended-key bit).
    const auto sided = [](const char* row, int key, quint32 scan, quint32 vk, const char* name) {
        QTest::newRow(row) << key << Qt::KeyboardModifiers() << scan << vk << QString(name);
    };
    sided("Shift, no native codes", Qt::Key_Shift, 0, 0, "Shift_L");
    sided("Shift, X11 left", Qt::Key_Shift, 50, 0xffe1, "Shift_L");
    sided("Shift, X11 right", Qt::Key_Shift, 62, 0xffe2, "Shift_R");
    sided("Shift, Windows right", Qt::Key_Shift, 0x36, 0x10, "Shift_R");
    sided("Control, Windows left", Qt::Key_Control, 0x1d, 0x11, "Control_L");
    sided("Control, Windows right", Qt::Key_Control, 0x11d, 0x11, "Control_R");
    sided("Control, X11 right", Qt::Key_Control, 105, 0xffe4, "Control_R");
    sided("Alt, Windows right", Qt::Key_Alt, 0x138, 0x12, "Alt_R");
    sided("Alt, X11 right", Qt::Key_Alt, 108, 0xffea, "Alt_R");
    sided("Windows logo key", Qt::Key_Meta, 0x15b, 0x5b, "Super_L");
    sided("right Windows logo key", Qt::Key_Meta, 0x15c, 0x5c, "Super_R");
    sided("X11 Super", Qt::Key_Super_R, 134, 0xffec, "Super_R");
}

void KeyNamesTest::names() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(quint32, scan_code);
    QFETCH(quint32, virtual_key);
    QFETCH(QString, name);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, scan_code, virtual_key, 0);
    QCOMPARE(keysym_name(event), name);
}

void KeyNamesTest::left_out_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("left_out");
    for (const char* name :
         {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Caps_Lock"}) {
        QTest::newRow(name) << QString(name) << true;
    }
    for (const char* name : {"Super_L", "Num_Lock", "Return", "a"}) {
        QTest::newRow(name) << QString(name) << false;
    }
    QTest::newRow("no name") << QString() << false;
}

void KeyNamesTest::left_out() {
    QFETCH(QString, name);
    QFETCH(bool, left_out);
    QCOMPARE(is_left_out_modifier(name), left_out);
}

VOK_QT_TEST(KeyNamesTest)
#include "key_names_test.moc"
