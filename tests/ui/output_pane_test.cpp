// The output pane's limits: a line too long to lay out is cut, with a note of its length.
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include "qt_suite.h"

#include "ui/line_cut.h"
#include "ui/output_pane.h"

using vok::ui::OutputPane;

namespace {

QString note(qsizetype chars) {
    return QStringLiteral("…（这一行太长了，共 %1 个字，这里只显示前 10000 个）").arg(chars);
}

QString times(const QString& piece, qsizetype count) {
    return piece.repeated(count);
}

}  // namespace

class Pane : public QObject {
    Q_OBJECT
  private slots:
    void longLinesAreCut_data();
    void longLinesAreCut();
    void longStatusLinesAreCutToo();
    void theEndStaysInViewAfterALongLine();
};

void Pane::longLinesAreCut_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    const QString limit = times("a", vok::ui::LINE_CHARS_SHOWN);
    QTest::newRow("short") << "你好"
                           << "你好";
    QTest::newRow("at the limit") << limit << limit;
    QTest::newRow("one over") << limit + "b" << limit + note(10001);
    // More bytes than the limit, but not more characters.
    QTest::newRow("chinese under") << times("字", 9000) << times("字", 9000);
    QTest::newRow("chinese over") << times("字", 20000) << times("字", 10000) + note(20000);
    // A character outside the basic plane counts once and is never split.
    QTest::newRow("emoji over") << times("🙂", 10002) << times("🙂", 10000) + note(10002);
}

void Pane::longLinesAreCut() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    const QByteArray utf8 = line.toUtf8();
    QCOMPARE(QString::fromStdString(
                 vok::ui::shown_line(std::string_view(utf8.constData(), utf8.size()))),
             shown);
}

void Pane::longStatusLinesAreCutToo() {
    OutputPane pane;
    pane._log(times("x", 30000), vok::ui::Tone::error);
    QCOMPARE(pane.toPlainText(), times("x", 10000) + note(30000));
}

void Pane::theEndStaysInViewAfterALongLine() {
    OutputPane pane;
    pane.resize(450, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.append_printed({{times("x", 10000), {}}, {"after", {}}});
    pane._log("");
    pane._log("done");
    QScrollBar* bar = pane.verticalScrollBar();
    QCoreApplication::processEvents();  // the long line is laid out
    QCOMPARE(bar->value(), bar->maximum());
    const QRect last = pane.cursorRect(QTextCursor(pane.document()->lastBlock()));
    QVERIFY2(last.bottom() <= pane.viewport()->height(), "the last line is in view");
}

VOK_QT_TEST(Pane)
#include "output_pane_test.moc"
