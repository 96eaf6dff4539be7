// The real standard dialogs behind the seam: their titles, filters, initial values and the
// answers they give back.
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt_suite.h"
#include "ui/dialogs.h"

using vok::ui::Dialogs;

namespace {

const QStringList FILTERS{"VOK 程序 (*.okv)", "所有文件 (*.*)"};

template <typename Dialog>
Dialog* open_dialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(top); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// Runs `act` on the dialog of type `Dialog` once it is open, inside its own event loop.
template <typename Dialog>
void when_open(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (Dialog* dialog = open_dialog<Dialog>()) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start();
}

// Types `name` into the file dialog's name field and presses its accept button. (selectFile
// leaves the field alone while it has the keyboard focus.)
void type_name(QFileDialog& dialog, const QString& name) {
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
    QMetaObject::invokeMethod(&dialog, "accept");
}

}  // namespace

class StandardDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void saveAddsTheDefaultSuffix();
    void openOffersTheFilters();
    void cancelledIsNone();
    void askTextStartsWithTheInitialValue();
    void yesNo_data();
    void yesNo();
    void textsAreShownAsWritten();
};

void StandardDialogsTest::saveAddsTheDefaultSuffix() {
    QTemporaryDir folder;
    QWidget owner;
    QString title;
    QStringList filters;
    when_open<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        dialog.setDirectory(folder.path());
        type_name(dialog, "新程序");
    });
    const auto chosen = Dialogs().save_file_name(&owner, "保存 .okv 文件", "okv", FILTERS, {});
    QCOMPARE(title, QString("保存 .okv 文件"));
    QCOMPARE(filters, FILTERS);
    QCOMPARE(chosen, std::optional(folder.filePath("新程序.okv")));
}

void StandardDialogsTest::openOffersTheFilters() {
    QTemporaryDir folder;
    QFile file(folder.filePath("a.okv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget owner;
    QStringList filters;
    QString title;
    when_open<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        dialog.setDirectory(folder.path());
        type_name(dialog, "a.okv");
    });
    const auto chosen = Dialogs().open_file_name(&owner, "打开 .okv 文件", FILTERS);
    QCOMPARE(title, QString("打开 .okv 文件"));
    QCOMPARE(filters, FILTERS);
    QCOMPARE(chosen, std::optional(file.fileName()));
}

void StandardDialogsTest::cancelledIsNone() {
    QWidget owner;
    when_open<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QCOMPARE(Dialogs().existing_folder(&owner, "选择项目文件夹", QDir::tempPath()), std::nullopt);
    when_open<QInputDialog>([](QInputDialog& dialog) { dialog.reject(); });
    QCOMPARE(Dialogs().ask_text(&owner, "重命名", "请输入新文件名（a.okv）", "a.okv"),
             std::nullopt);
}

void StandardDialogsTest::askTextStartsWithTheInitialValue() {
    QWidget owner;
    QString shown;
    QString prompt;
    when_open<QInputDialog>([&](QInputDialog& dialog) {
        shown = dialog.textValue();
        prompt = dialog.labelText();
        dialog.setTextValue("b");
        dialog.accept();
    });
    QCOMPARE(Dialogs().ask_text(&owner, "重命名", "请输入新文件名（a.okv）", "a.okv"),
             std::optional<QString>("b"));
    QCOMPARE(shown, QString("a.okv"));
    QCOMPARE(prompt, QString("请输入新文件名（a.okv）"));
}

void StandardDialogsTest::yesNo_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void StandardDialogsTest::yesNo() {
    QFETCH(bool, yes);
    QWidget owner;
    QString text;
    when_open<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    QCOMPARE(Dialogs().ask_yes_no(&owner, "删除确认", "确定要删除「a.okv」吗？"), yes);
    QCOMPARE(text, QString("确定要删除「a.okv」吗？"));
}

// A box's text and a question's prompt may hold a program's text, a file's name or a server's
// words: markup in them is shown, not obeyed.
void StandardDialogsTest::textsAreShownAsWritten() {
    const QString marked = "<b>粗</b><img src=\"x.png\">";
    QWidget owner;
    Qt::TextFormat box_format = Qt::RichText;
    when_open<QMessageBox>([&](QMessageBox& box) {
        box_format = box.textFormat();
        box.accept();
    });
    Dialogs().show_error(&owner, "T", marked);
    QCOMPARE(box_format, Qt::PlainText);
    QStringList label_texts;
    QList<Qt::TextFormat> label_formats;
    when_open<QInputDialog>([&](QInputDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            label_texts << label->text();
            label_formats << label->textFormat();
        }
        dialog.reject();
    });
    Dialogs().ask_text(&owner, "重命名", marked, "a.okv");
    QVERIFY(label_texts.contains(marked));
    QVERIFY(!label_formats.contains(Qt::RichText) && !label_formats.contains(Qt::AutoText));
}

VOK_QT_TEST(StandardDialogsTest)
#include "standard_dialogs_test.moc"
