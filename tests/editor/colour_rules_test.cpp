// The colouring of single lines: prefixes, whole words outside quotes, red error lines, and how
// spans move with an edit between two passes.
#include <QTest>

#include "editor/colour_rules.h"
#include "qt_suite.h"

using vok::editor::Span;
using vok::editor::Spans;
using vok::editor::Tag;

namespace {

const char* const TAG_NAMES[] = {"kw_entry", "kw_bot",    "kw_item", "kw_def",  "kw_print",
                                 "kw_wait",  "kw_import", "kw_move", "kw_hide", "kw_show",
                                 "kw_ctrl",  "kw_str",    "kw_err"};

// "kw_print 2+5, kw_ctrl 9+2": tag, first column, length.
QString described(const Spans& spans) {
    QStringList parts;
    for (const Span& span : spans)
        parts << QStringLiteral("%1 %2+%3")
                     .arg(TAG_NAMES[int(span.tag)])
                     .arg(span.start)
                     .arg(span.length);
    return parts.join(", ");
}

}  // namespace

class ColourRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void lineSpans_data();
    void lineSpans();
    void followEdit_data();
    void followEdit();
};

void ColourRulesTest::lineSpans_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("spans");
    auto row = [](const char* name, const QString& line, const char* spans, bool error = false) {
        QTest::newRow(name) << line << error << QString(spans);
    };
    row("indented print, if in quotes", "  print(\"if\")", "kw_print 2+5");
    row("a letter after", "printer", "");
    row("an underscore before", "my_if", "");
    row("a digit after", "if2", "");
    row("a Chinese letter before", "打印if", "");
    row("a letter beyond the basic plane", "𝒜if", "");
    row("an emoji is no letter", "😀if", "kw_ctrl 2+2");
    row("for before a parenthesis", "for(3):", "kw_ctrl 0+3");
    row("else before a colon", "else:", "kw_ctrl 0+4");
    row("def through its parenthesis", "/def/(go)#print(\"a\")", "kw_def 0+6, kw_print 10+5");
    row("def reaching the first parenthesis", "/def/go(x)", "kw_def 0+8");
    row("def without a parenthesis", "/def/go", "kw_def 0+6");
    row("def cut at the line's end", "/def/", "kw_def 0+5");
    row("a later tag wins inside def", "/def/print(1)", "kw_def 0+11, kw_print 5+5");
    row("def with a blank", "    def go /v=1", "kw_def 4+4");
    row("entry", "/being/", "kw_entry 0+7");
    row("entry among blanks", "  /being/  ", "kw_entry 2+7");
    row("button", "/bot/a/txt/\"a\"/x=0", "kw_bot 0+5");
    row("item", "/p/b/txt/\"b\"", "kw_item 0+3");
    row("hide", "/h/a/h/", "kw_hide 0+3");
    row("show needs a capital L", "/l/a/l/", "");
    row("show", "/L/a/L/", "kw_show 0+3");
    row("glide takes the name's first letter", "/sm/a/x=1/y=2", "kw_move 0+5");
    row("glide with sm: stops before the slash", "sm:/m/a/x=1/y=2", "kw_move 0+5");
    row("move", "/m/a/x=1/y=2", "kw_move 0+3");
    row("wait and import", "wait(1)#import sm", "kw_wait 0+4, kw_import 8+6");
    row("words after closed quotes", "print(\"a\") if 'b' str",
        "kw_print 0+5, kw_ctrl 11+2, kw_str 18+3");
    row("an open single quote", "print('x) if", "kw_print 0+5");
    row("quotes counted apart", "\"'\" if", "");
    row("each occurrence tried once", "ifif if", "kw_ctrl 5+2");
    row("a wide blank in front", QString::fromUtf8("\u3000print"), "kw_print 1+5");
    row("blank", "   ", "");
    row("empty", "", "");
    row("error line, red from its first column", "    /bot/a/txt/\"a\"/q=1", "kw_err 0+22", true);
    row("error line gets no other colour", "print(1) if", "kw_err 0+11", true);
    row("empty error line", "", "", true);
}

void ColourRulesTest::lineSpans() {
    QFETCH(QString, line);
    QFETCH(bool, error);
    QFETCH(QString, spans);
    QCOMPARE(described(vok::editor::line_spans(line, error)), spans);
}

void ColourRulesTest::followEdit_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("spans");
    // Every row starts from `kw_print 2+5`.
    QTest::newRow("typed before") << 0 << 0 << 1 << "kw_print 3+5";
    QTest::newRow("typed at its start") << 2 << 0 << 1 << "kw_print 3+5";
    QTest::newRow("typed inside") << 4 << 0 << 2 << "kw_print 2+7";
    QTest::newRow("typed at its end") << 7 << 0 << 1 << "kw_print 2+5";
    QTest::newRow("removed before") << 0 << 1 << 0 << "kw_print 1+5";
    QTest::newRow("removed inside") << 3 << 2 << 0 << "kw_print 2+3";
    QTest::newRow("removed across its start") << 1 << 3 << 0 << "kw_print 1+3";
    QTest::newRow("removed whole") << 1 << 7 << 0 << "";
    QTest::newRow("replaced inside") << 3 << 1 << 3 << "kw_print 2+7";
    QTest::newRow("replaced up to its end") << 5 << 2 << 1 << "kw_print 2+3";
}

void ColourRulesTest::followEdit() {
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(int, added);
    QFETCH(QString, spans);
    Spans moved{{2, 5, Tag::kw_print}};
    vok::editor::follow_edit(moved, position, removed, added);
    QCOMPARE(described(moved), spans);
}

VOK_QT_TEST(ColourRulesTest)
#include "colour_rules_test.moc"
