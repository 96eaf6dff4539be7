// Reading version.json: the three members, what stands in for absent ones, and what is no
// update document at all.
#include <QTest>

#include "qt_suite.h"
#include "update/messages.h"
#include "update/update_document.h"

using vok::update::read_update_document;
using vok::update::UpdateDocument;
namespace messages = vok::update::messages;

class Document : public QObject {
    Q_OBJECT
  private slots:
    void membersAreRead_data();
    void membersAreRead();
    void notADocument_data();
    void notADocument();
};

void Document::membersAreRead_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("compared");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("notes");  // "-" for absent
    QTest::addColumn<QString>("setup");  // "-" for absent
    QTest::newRow("all three")
        << QByteArray(
               R"({"version": "1.2", "changelog": "新功能\n修复", "setup_url": "https://x/s.exe"})")
        << "1.2"
        << "1.2"
        << "新功能\n修复"
        << "https://x/s.exe";
    QTest::newRow("none") << QByteArray("{}") << "0"
                          << "?"
                          << "-"
                          << "-";
    QTest::newRow("others ignored") << QByteArray(R"({"name": "VOK", "version": "2"})") << "2"
                                    << "2"
                                    << "-"
                                    << "-";
    QTest::newRow("null is absent")
        << QByteArray(R"({"version": null, "changelog": null, "setup_url": null})") << "0"
        << "?"
        << "-"
        << "-";
    QTest::newRow("empty notes stay empty") << QByteArray(R"({"changelog": ""})") << "0"
                                            << "?"
                                            << ""
                                            << "-";
    QTest::newRow("arrays and objects are absent")
        << QByteArray(R"({"version": [2], "changelog": {"a": 1}, "setup_url": []})") << "0"
        << "?"
        << "-"
        << "-";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"version\": \"1.2\"}") << "1.2"
                                     << "1.2"
                                     << "-"
                                     << "-";
}

void Document::membersAreRead() {
    QFETCH(QByteArray, body);
    QFETCH(QString, compared);
    QFETCH(QString, shown);
    QFETCH(QString, notes);
    QFETCH(QString, setup);
    const auto read = read_update_document(body);
    const auto* document = std::get_if<UpdateDocument>(&read);
    QVERIFY(document);
    QCOMPARE(document->compared_version(), compared);
    QCOMPARE(document->shown_version(), shown);
    QCOMPARE(document->changelog.value_or("-"), notes);
    QCOMPARE(document->setup_url.value_or("-"), setup);
}

void Document::notADocument_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << messages::NOT_JSON;
    QTest::newRow("html") << QByteArray("<html>404</html>") << messages::NOT_JSON;
    QTest::newRow("cut short") << QByteArray(R"({"version": "1.2")") << messages::NOT_JSON;
    QTest::newRow("trailing text") << QByteArray(R"({"version": "1.2"} x)") << messages::NOT_JSON;
    QTest::newRow("a list") << QByteArray(R"(["1.2"])") << messages::NOT_OBJECT;
    QTest::newRow("a text") << QByteArray(R"("1.2")") << messages::NOT_OBJECT;
    QTest::newRow("a number") << QByteArray("1.2") << messages::NOT_OBJECT;
    QTest::newRow("latin-1") << QByteArray("{\"changelog\": \"caf\xE9\"}") << messages::NOT_UTF8;
    QTest::newRow("lone surrogate escape")
        << QByteArray(R"({"version": "\ud800"})") << messages::NOT_JSON;
    QTest::newRow("deeply nested")
        << QByteArray(200000, '[') + QByteArray(200000, ']') << messages::NOT_OBJECT;
}

void Document::notADocument() {
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    const auto read = read_update_document(body);
    QVERIFY(std::holds_alternative<QString>(read));
    QCOMPARE(std::get<QString>(read), error);
}

VOK_QT_TEST(Document)
#include "update_document_test.moc"
