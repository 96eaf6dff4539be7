// What the completion list offers for the text before the cursor, and what accepting does.
#include <QTest>

#include "editor/suggestions.h"
#include "qt_suite.h"

using vok::editor::Suggestion;

namespace {

QString templates(const QList<Suggestion>& entries) {
    QStringList texts;
    for (const Suggestion& entry : entries)
        texts << entry.template_text;
    return texts.join(" | ");
}

const QString SLASH_TEMPLATES =
    "/being/ | /bot/A/txt/\"A\"/x=0/y=0 | /p/A/txt/\"A\"/x=0/y=0 | /def/(A)# | /h/A/h/ | "
    "/L/A/L/ | /m/A/x=0/y=0 | /sm/A/x=0/y=0";

}  // namespace

class SuggestionsTest : public QObject {
    Q_OBJECT
  private slots:
    void entries_data();
    void entries();
    void keyNamesAfterAnOpenKey();
    void rowsReadTemplateDotDescription();
    void accepting_data();
    void accepting();
};

void SuggestionsTest::entries_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("offered");
    QTest::newRow("pr") << "pr"
                        << "print(\"A\") | print(str A)";
    QTest::newRow("letter case is ignored") << "PR"
                                            << "print(\"A\") | print(str A)";
    QTest::newRow("i") << "i"
                       << "import sm | import slowmove | if A:";
    QTest::newRow("else is not yet else:") << "else"
                                           << "else:";
    QTest::newRow("typed in full") << "/being/"
                                   << "";
    QTest::newRow("typed in full, other case") << "ELSE:"
                                               << "";
    QTest::newRow("one letter short") << "/being"
                                      << "/being/";
    QTest::newRow("/l") << "/l"
                        << "/L/A/L/";
    QTest::newRow("/") << "/" << SLASH_TEMPLATES;
    QTest::newRow("a blank ends the prefix") << "import s"
                                             << "str A";
    QTest::newRow("def") << "    def"
                         << "def A /v=1";
    QTest::newRow("nothing begins so") << "zz"
                                       << "";
    QTest::newRow("after a blank") << "x = 1 "
                                   << "";
    QTest::newRow("after a colon") << "for A:"
                                   << "";
    QTest::newRow("empty line") << ""
                                << "";
    QTest::newRow("Chinese is no prefix") << "打印"
                                          << "";
    QTest::newRow("key(s") << "a=key(s"
                           << "key(s) | key(space)";
    QTest::newRow("key names match case") << "a=key(S"
                                          << "";
    QTest::newRow("key(Le inside a call") << "print(key(Le"
                                          << "key(Left)";
    QTest::newRow("key( then a blank") << "a=key( "
                                       << "";
}

void SuggestionsTest::entries() {
    QFETCH(QString, before);
    QFETCH(QString, offered);
    QCOMPARE(templates(vok::editor::entries_for(before)), offered);
}

void SuggestionsTest::keyNamesAfterAnOpenKey() {
    const QList<Suggestion> entries = vok::editor::entries_for(u"if key(");
    QCOMPARE(entries.size(), 19);
    QCOMPARE(entries.at(4), (Suggestion{"key(上)", "按键 上"}));
    QCOMPARE(entries.at(8), (Suggestion{"key(空格)", "按键 空格"}));
    QCOMPARE(entries.last(), (Suggestion{"key(Tab)", "按键 Tab"}));
}

void SuggestionsTest::rowsReadTemplateDotDescription() {
    const QList<Suggestion> entries = vok::editor::entries_for(u"/L");
    QCOMPARE(entries.size(), 1);
    QCOMPARE(vok::editor::row_text(entries.front()), QString("/L/A/L/    · 显示（L 必须大写）"));
    QCOMPARE(vok::editor::row_text(vok::editor::entries_for(u"wa").front()),
             QString("wait(1)    · 等待"));
}

void SuggestionsTest::accepting_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("after");
    QTest::newRow("pr") << "pr"
                        << "print(\"A\")"
                        << "print(\"A\")";
    QTest::newRow("the template's case wins") << "/l"
                                              << "/L/A/L/"
                                              << "/L/A/L/";
    QTest::newRow("only the run before the cursor") << "import s"
                                                    << "str A"
                                                    << "import str A";
    QTest::newRow("indented") << "    i"
                              << "if A:"
                              << "    if A:";
    QTest::newRow("after an assignment") << "x = PR"
                                         << "print(str A)"
                                         << "x = print(str A)";
    QTest::newRow("a key name once") << "a=key(s"
                                     << "key(space)"
                                     << "a=key(space)";
    QTest::newRow("a key name from nothing") << "a=key("
                                             << "key(上)"
                                             << "a=key(上)";
}

void SuggestionsTest::accepting() {
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    const vok::editor::Replacement edit = vok::editor::acceptance(before, chosen);
    QCOMPARE(edit.insert, chosen);
    QCOMPARE(before.left(before.size() - edit.remove_before) + edit.insert, after);
}

VOK_QT_TEST(SuggestionsTest)
#include "suggestions_test.moc"
