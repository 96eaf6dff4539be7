// Popup windows: what one window shows and does, and how a batch of entries opens and closes
// them.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "popups/popup_window.h"
#include "popups/show_popups.h"
#include "qt_suite.h"
#include "ui/fake_dialogs.h"

using vok::PopupButton;
using vok::PopupLine;
using vok::PopupLineKind;
using vok::StagePopup;
using vok::popups::PopupBatch;
using vok::popups::PopupWindow;
using Windows = QList<QPointer<PopupWindow>>;

namespace {

StagePopup die() {
    StagePopup entry;
    entry.open = false;
    return entry;
}

StagePopup titled(const std::string& title) {
    StagePopup entry;
    entry.title = title;
    return entry;
}

// "o" opens a window titled by its position in the text, "d" is a die.
std::vector<StagePopup> entries(const QString& script) {
    std::vector<StagePopup> list;
    for (qsizetype i = 0; i < script.size(); ++i)
        list.push_back(script[i] == 'o' ? titled(std::to_string(i)) : die());
    return list;
}

// "1" for a window still open, "0" for one that is gone.
QString alive(const Windows& windows) {
    QString marks;
    for (const auto& window : windows)
        marks += window && window->isVisible() ? '1' : '0';
    return marks;
}

QColor text_colour(QWidget& widget) {
    widget.ensurePolished();
    return widget.palette().color(widget.foregroundRole());
}

QColor background_at_corner(QWidget& widget) {
    return widget.grab().toImage().pixelColor(1, 1);
}

}  // namespace

class Popups : public QObject {
    Q_OBJECT
  private slots:
    void cleanup();
    void recordWithNothingGetsTheDefaults();
    void sizes_data();
    void sizes();
    void entriesOpenAndClose_data();
    void entriesOpenAndClose();
    void dieAfterTheUserClosedClosesNoOlderWindow();
    void toggleSwitchesBetweenItsTexts();
    void buttonsShowTheirMessageAndKeepThePopup();
    void lineKinds_data();
    void lineKinds();
    void toggleAndButtonsLook();
    void programTextIsShownAsWritten();
    void elementsStandWhereTheLayoutPutsThem();
    void windowBelongsToTheOwnerAndTakesTheFocus();

  private:
    std::unique_ptr<QWidget> owner_ = std::make_unique<QWidget>();
};

void Popups::cleanup() {
    // The windows go with their owner.
    owner_ = std::make_unique<QWidget>();
}

void Popups::recordWithNothingGetsTheDefaults() {
    vok::testing::FakeDialogs dialogs;
    const Windows windows = vok::popups::_show_popups(owner_.get(), {StagePopup{}});
    QCOMPARE(windows.size(), 1);
    PopupWindow& window = *windows[0];
    QCOMPARE(window.windowTitle(), QStringLiteral("VOK 弹窗"));
    QCOMPARE(window.size(), QSize(240, 300));
    QVERIFY(window.line_labels().isEmpty());
    QVERIFY(!window.toggle_label());
    QCOMPARE(window.row_buttons().size(), 1);
    QCOMPARE(window.row_buttons()[0]->text(), QStringLiteral("确定"));
    QTest::mouseClick(window.row_buttons()[0], Qt::LeftButton);
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(window.isVisible());
}

void Popups::sizes_data() {
    QTest::addColumn<std::optional<long long>>("height");
    QTest::addColumn<std::optional<long long>>("width");
    QTest::addColumn<QSize>("size");
    using Side = std::optional<long long>;
    QTest::newRow("none") << Side() << Side() << QSize(240, 300);
    QTest::newRow("height 200 width 300") << Side(200) << Side(300) << QSize(300, 200);
    QTest::newRow("tiny") << Side(40) << Side(50) << QSize(50, 40);
    QTest::newRow("huge") << Side(99999999999) << Side(5000) << QSize(4096, 4096);
    // A library may hand over sizes the parser refuses.
    QTest::newRow("not positive") << Side(0) << Side(-5) << QSize(240, 300);
}

void Popups::sizes() {
    QFETCH(std::optional<long long>, height);
    QFETCH(std::optional<long long>, width);
    QFETCH(QSize, size);
    StagePopup record;
    record.height = height;
    record.width = width;
    // Content far larger than the window does not grow it.
    for (int i = 0; i < 30; ++i)
        record.lines.push_back({std::string(200, 'W'), PopupLineKind::main});
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    QCOMPARE(windows[0]->size(), size);
}

void Popups::entriesOpenAndClose_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("alive");
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("one open") << "o"
                              << "1";
    QTest::newRow("three opens and a die") << "oood"
                                           << "110";
    QTest::newRow("die before any open") << "do"
                                         << "1";
    QTest::newRow("dies beyond the opens") << "oddd"
                                           << "0";
    QTest::newRow("die between opens") << "odo"
                                       << "01";
    QTest::newRow("two dies take two") << "ooodd"
                                       << "100";
}

void Popups::entriesOpenAndClose() {
    QFETCH(QString, script);
    QFETCH(QString, alive);
    const Windows windows = vok::popups::_show_popups(owner_.get(), entries(script));
    QCOMPARE(::alive(windows), alive);
    // In opening order, each with its own record.
    for (qsizetype i = 0, open = 0; i < script.size(); ++i) {
        if (script[i] != 'o') continue;
        if (windows[open]) QCOMPARE(windows[open]->windowTitle(), QString::number(i));
        ++open;
    }
}

void Popups::dieAfterTheUserClosedClosesNoOlderWindow() {
    PopupBatch batch(owner_.get());
    QPointer<PopupWindow> older = batch.open_popup(titled("older"));
    QPointer<PopupWindow> newer = batch.open_popup(titled("newer"));
    QVERIFY(newer->close());
    QTRY_VERIFY(!newer);  // the close box destroys the window
    batch.die_popup();
    QVERIFY(older && older->isVisible());
    batch.die_popup();
    QVERIFY(!older);
    batch.die_popup();  // an empty list: nothing
}

void Popups::toggleSwitchesBetweenItsTexts() {
    StagePopup record;
    record.toggle = vok::PopupToggle{"关", "开"};
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    PopupWindow& window = *windows[0];
    QCOMPARE(window.toggle_button()->text(), QStringLiteral("切换"));
    QStringList seen{window.toggle_label()->text()};
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(window.toggle_button(), Qt::LeftButton);
        seen << window.toggle_label()->text();
    }
    QCOMPARE(seen, QStringList({"关", "开", "关", "开"}));
}

void Popups::buttonsShowTheirMessageAndKeepThePopup() {
    vok::testing::FakeDialogs dialogs;
    StagePopup record;
    record.buttons = {PopupButton{"OK", "hello"}, PopupButton{"静", std::nullopt},
                      PopupButton{"再见", "下次见"}};
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    const QList<QPushButton*> buttons = windows[0]->row_buttons();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
    for (QPushButton* button : buttons)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QCOMPARE(dialogs.shown, QStringList({"VOK|hello", "VOK|下次见", "VOK|hello"}));
    QVERIFY(windows[0] && windows[0]->isVisible());
}

void Popups::lineKinds_data() {
    QTest::addColumn<PopupLineKind>("kind");
    QTest::addColumn<int>("points");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("txt") << PopupLineKind::main << 14 << QColor("#e2e8f0");
    QTest::newRow("txt2") << PopupLineKind::secondary << 12 << QColor("#9ca3af");
}

void Popups::lineKinds() {
    QFETCH(PopupLineKind, kind);
    QFETCH(int, points);
    QFETCH(QColor, colour);
    StagePopup record;
    record.lines = {PopupLine{"第一行", kind}, PopupLine{"第二行", kind}};
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    const QList<QLabel*> labels = windows[0]->line_labels();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[1]->text(), QStringLiteral("第二行"));
    for (QLabel* label : labels) {
        QCOMPARE(label->font().families().value(0), QStringLiteral("Microsoft YaHei"));
        QCOMPARE(label->font().pointSize(), points);
        QCOMPARE(text_colour(*label), colour);
        QCOMPARE(background_at_corner(*label), QColor("#1e1e1e"));
        QVERIFY(label->alignment() & Qt::AlignLeft);
    }
}

void Popups::toggleAndButtonsLook() {
    StagePopup record;
    record.toggle = vok::PopupToggle{"关", "开"};
    record.buttons = {PopupButton{"OK", std::nullopt}};
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    PopupWindow& window = *windows[0];

    QLabel& toggle = *window.toggle_label();
    QCOMPARE(toggle.font().families().value(0), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(toggle.font().pointSize(), 12);
    QCOMPARE(text_colour(toggle), QColor("#fbbf24"));
    QVERIFY(toggle.alignment() & Qt::AlignHCenter);

    QPushButton& switcher = *window.toggle_button();
    QCOMPARE(text_colour(switcher), QColor("#ffffff"));
    QCOMPARE(background_at_corner(switcher), QColor("#374151"));

    QPushButton& button = *window.row_buttons()[0];
    QCOMPARE(button.font().families().value(0), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(button.font().pointSize(), 11);
    QCOMPARE(text_colour(button), QColor("#ffffff"));
    QCOMPARE(background_at_corner(button), QColor("#10b981"));
    QCOMPARE(background_at_corner(window), QColor("#1e1e1e"));
}

void Popups::programTextIsShownAsWritten() {
    StagePopup record;
    record.title = "a[*]b";
    record.lines = {PopupLine{"<b>粗</b>", PopupLineKind::main}};
    record.buttons = {PopupButton{"A&B", std::nullopt}};
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    PopupWindow& window = *windows[0];
    QCOMPARE(window.line_labels()[0]->textFormat(), Qt::PlainText);
    QCOMPARE(window.line_labels()[0]->text(), QStringLiteral("<b>粗</b>"));
    // A mnemonic would swallow the "&"; a title placeholder the "[*]".
    QCOMPARE(window.row_buttons()[0]->text(), QStringLiteral("A&&B"));
    QCOMPARE(window.windowTitle(), QStringLiteral("a[*][*]b"));
}

void Popups::elementsStandWhereTheLayoutPutsThem() {
    StagePopup record;
    record.width = 300;
    record.height = 400;
    record.lines = {PopupLine{"一", PopupLineKind::main},
                    PopupLine{"二", PopupLineKind::secondary}};
    record.toggle = vok::PopupToggle{"关", "开"};
    record.buttons = {PopupButton{"A", std::nullopt}, PopupButton{"B", std::nullopt}};
    const Windows windows = vok::popups::_show_popups(owner_.get(), {record});
    PopupWindow& window = *windows[0];
    QTRY_COMPARE(window.size(), QSize(300, 400));
    const auto in_window = [&](QWidget* widget) {
        return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    };
    const QRect first = in_window(window.line_labels()[0]);
    const QRect second = in_window(window.line_labels()[1]);
    QCOMPARE(first.topLeft(), QPoint(16, 14 + 3));
    QCOMPARE(first.width(), 300 - 2 * 16);
    QCOMPARE(second.top(), first.bottom() + 1 + 3 + 3);
    const QRect toggle = in_window(window.toggle_label());
    QCOMPARE(toggle.top(), second.bottom() + 1 + 3 + 6);
    const QRect switcher = in_window(window.toggle_button());
    QCOMPARE(switcher.top(), toggle.bottom() + 1 + 6 + 4);
    QVERIFY(qAbs(switcher.left() + switcher.width() / 2 - 150) <= 1);
    // The row sits at the bottom, centred, its buttons 6 pixels apart from each side.
    const QRect a = in_window(window.row_buttons()[0]);
    const QRect b = in_window(window.row_buttons()[1]);
    QCOMPARE(a.bottom() + 1, 400 - 14 - 10);
    QCOMPARE(b.left(), a.right() + 1 + 6 + 6);
    QVERIFY(qAbs((a.left() - 6) - (300 - (b.right() + 1 + 6))) <= 1);
}

void Popups::windowBelongsToTheOwnerAndTakesTheFocus() {
    owner_->show();
    const Windows windows = vok::popups::_show_popups(owner_.get(), {titled("a")});
    PopupWindow& window = *windows[0];
    QVERIFY(window.isWindow());
    QCOMPARE(window.parentWidget(), owner_.get());
    // Owned at the window system too, so it stays above the main window: X11 window managers
    // learn the owner only of dialog-like windows.
    QVERIFY(window.windowHandle());
    QCOMPARE(window.windowHandle()->transientParent(), owner_->windowHandle());
    QCOMPARE(window.windowHandle()->type(), Qt::Dialog);
    QTRY_VERIFY(window.isActiveWindow());
}

VOK_QT_TEST(Popups)
#include "popup_window_test.moc"
