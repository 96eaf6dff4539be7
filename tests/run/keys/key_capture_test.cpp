#include "qt_suite.h"
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <thread>

#include "run/keys/key_capture.h"

using vok::run::KeyCapture;

namespace {

// A window with a line edit inside a nested box, so that keys the line edit ignores travel up
// through its parents, and a shortcut on F9.
struct Window {
    QWidget top;
    QWidget* box = new QWidget(&top);
    QLineEdit* edit = new QLineEdit(box);
    QShortcut* shortcut = new QShortcut(QKeySequence(Qt::Key_F9), &top);
    int shortcut_hits = 0;

    Window() {
        (new QVBoxLayout(&top))->addWidget(box);
        (new QVBoxLayout(box))->addWidget(edit);
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++shortcut_hits; });
    }
};

}  // namespace

class KeyCaptureTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void records_each_press_once_data();
    void records_each_press_once();
    void keys_still_reach_their_targets();
    void nothing_recorded_while_off();
    void start_empties_the_record();
    void reading_empties_the_record();
    void start_and_stop_from_a_worker();

  private:
    // Presses like a keyboard does: through the window (`via_window`), which passes the key to
    // the focused widget, or straight to the line edit as a test would. A letter held with Ctrl
    // carries its control character, as the platforms send it.
    void type(const QKeySequence& keys, bool via_window = true);
    QString read() { return QString::fromStdString(capture_->_read_key_buf()); }

    std::unique_ptr<Window> window_;
    std::unique_ptr<KeyCapture> capture_;
};

void KeyCaptureTest::init() {
    window_ = std::make_unique<Window>();
    capture_ = std::make_unique<KeyCapture>();
    window_->top.show();
    QVERIFY(QTest::qWaitForWindowActive(&window_->top));
    window_->edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), window_->edit);
}

void KeyCaptureTest::cleanup() {
    capture_.reset();
    window_.reset();
}

void KeyCaptureTest::type(const QKeySequence& keys, bool via_window) {
    for (int i = 0; i < keys.count(); ++i) {
        const Qt::Key key = keys[i].key();
        const Qt::KeyboardModifiers modifiers = keys[i].keyboardModifiers();
        QString text = QString(QChar::fromLatin1(QTest::keyToAscii(key)));
        if (modifiers & Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
            text = QChar(key - Qt::Key_A + 1);
        }
        if (via_window) {
            QTest::sendKeyEvent(QTest::Click, window_->top.windowHandle(), key, text, modifiers);
        } else {
            QTest::sendKeyEvent(QTest::Click, window_->edit, key, text, modifiers);
        }
    }
}

void KeyCaptureTest::records_each_press_once_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("via_window");
    QTest::addColumn<QString>("recorded");

    for (bool via_window : {true, false}) {
        const char* route = via_window ? " (window)" : " (widget)";
        // newRow copies the name at once; the UTF-8 bytes must live until then.
        const auto row = [&](const QString& name) { return (name + route).toUtf8(); };
        QTest::newRow(row("a, Space, Return").constData())
            << QKeySequence(Qt::Key_A, Qt::Key_Space, Qt::Key_Return) << via_window << "a [Return]";
        // The line edit ignores F2, so Qt passes it on to every parent.
        QTest::newRow(row("key passed up to the parents").constData())
            << QKeySequence(Qt::Key_F2) << via_window << "[F2]";
        QTest::newRow(row("key taken by a shortcut").constData())
            << QKeySequence(Qt::Key_F9) << via_window << "[F9]";
    }
    QTest::newRow("Shift alone") << QKeySequence(Qt::Key_Shift) << true << "";
    QTest::newRow("Caps Lock alone") << QKeySequence(Qt::Key_CapsLock) << true << "";
    QTest::newRow("Ctrl+C") << QKeySequence(Qt::CTRL | Qt::Key_C) << true << "[c]";
    const std::pair<Qt::Key, const char*> named[] = {
        {Qt::Key_Return, "Return"}, {Qt::Key_Backspace, "BackSpace"},
        {Qt::Key_Escape, "Escape"}, {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},     {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"},   {Qt::Key_Tab, "Tab"},
        {Qt::Key_F5, "F5"},         {Qt::Key_Delete, "Delete"},
        {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
        {Qt::Key_PageUp, "Prior"},  {Qt::Key_PageDown, "Next"},
    };
    for (const auto& [key, name] : named) {
        QTest::newRow(name) << QKeySequence(key) << true << QString("[%1]").arg(name);
    }
}

void KeyCaptureTest::records_each_press_once() {
    QFETCH(QKeySequence, keys);
    QFETCH(bool, via_window);
    QFETCH(QString, recorded);
    capture_->_start_key_listen();
    type(keys, via_window);
    QCOMPARE(read(), recorded);
}

void KeyCaptureTest::keys_still_reach_their_targets() {
    capture_->_start_key_listen();
    type(QKeySequence(Qt::Key_A, Qt::Key_F9));
    QCOMPARE(window_->edit->text(), "a");
    QCOMPARE(window_->shortcut_hits, 1);
    QCOMPARE(read(), "a[F9]");
}

void KeyCaptureTest::nothing_recorded_while_off() {
    type(QKeySequence(Qt::Key_A));
    capture_->_start_key_listen();
    capture_->_stop_key_listen();
    type(QKeySequence(Qt::Key_B, Qt::Key_Return));
    QCOMPARE(read(), "");
    QVERIFY(!capture_->listening());
}

void KeyCaptureTest::start_empties_the_record() {
    capture_->_start_key_listen();
    type(QKeySequence(Qt::Key_A));
    capture_->_stop_key_listen();
    capture_->_start_key_listen();
    type(QKeySequence(Qt::Key_B));
    QCOMPARE(read(), "b");
}

void KeyCaptureTest::reading_empties_the_record() {
    capture_->_start_key_listen();
    type(QKeySequence(Qt::Key_A, Qt::Key_Up));
    QCOMPARE(read(), "a[Up]");
    QCOMPARE(read(), "");
    type(QKeySequence(Qt::Key_B));
    QCOMPARE(read(), "b");
}

// A worker switches capture at once; the hook follows when the interface thread's event loop
// runs the posted change, so a key delivered before that is not seen. Keys go straight to the
// line edit here: the window's route runs the event loop itself.
void KeyCaptureTest::start_and_stop_from_a_worker() {
    std::thread([this] { capture_->_start_key_listen(); }).join();
    QVERIFY(capture_->listening());
    type(QKeySequence(Qt::Key_A), false);
    QCOMPARE(read(), "");
    QCoreApplication::processEvents();
    type(QKeySequence(Qt::Key_B), false);
    QCOMPARE(read(), "b");

    std::thread([this] { capture_->_stop_key_listen(); }).join();
    QVERIFY(!capture_->listening());
    QCoreApplication::processEvents();
    type(QKeySequence(Qt::Key_C), false);
    QCOMPARE(read(), "");
}

VOK_QT_TEST(KeyCaptureTest)
#include "key_capture_test.moc"
