// Comparing versions: pieces at full stops, whole numbers or 0, the longer sequence greater.
#include <QTest>

#include "qt_suite.h"
#include "update/update_document.h"
#include "update/version.h"

using vok::update::is_newer;

class Versions : public QObject {
    Q_OBJECT
  private slots:
    void comparedPieceByPiece_data();
    void comparedPieceByPiece();
    void piecesReadAsWholeNumbers_data();
    void piecesReadAsWholeNumbers();
    void jsonNumbersAreTakenInTheirTextForm_data();
    void jsonNumbersAreTakenInTheirTextForm();
};

void Versions::comparedPieceByPiece_data() {
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.10 over 1.9") << "1.10"
                                   << "1.9" << true;
    QTest::newRow("1.1.0 over 1.1") << "1.1.0"
                                    << "1.1" << true;
    QTest::newRow("1.1 not over 1.1.0") << "1.1"
                                        << "1.1.0" << false;
    QTest::newRow("1.1beta is 1.0") << "1.1beta"
                                    << "1.0" << false;
    QTest::newRow("1.0 is 1.1beta") << "1.0"
                                    << "1.1beta" << false;
    QTest::newRow("1.1beta under 1.1") << "1.1beta"
                                       << "1.1" << false;
    QTest::newRow("2 over 1.9.9") << "2"
                                  << "1.9.9" << true;
    QTest::newRow("equal") << "1.1"
                           << "1.1" << false;
    QTest::newRow("older") << "1.0.9"
                           << "1.1" << false;
    QTest::newRow("1.2 over 1.1") << "1.2"
                                  << "1.1" << true;
    QTest::newRow("leading zeros") << "01.01"
                                   << "1.1" << false;
    QTest::newRow("absent is 0") << "0"
                                 << "1.1" << false;
    QTest::newRow("empty") << ""
                           << "0" << false;
    QTest::newRow("negative under 0") << "-1"
                                      << "0" << false;
    QTest::newRow("0 over negative") << "0"
                                     << "-1" << true;
    QTest::newRow("-2 under -1") << "-2"
                                 << "-1" << false;
    QTest::newRow("-0 is 0") << "-0.1"
                             << "0.1" << false;
    QTest::newRow("more digits than any machine number")
        << "1.100000000000000000000000000001"
        << "1.100000000000000000000000000000" << true;
    QTest::newRow("long same length") << "1.99999999999999999999"
                                      << "1.99999999999999999998" << true;
}

void Versions::comparedPieceByPiece() {
    QFETCH(QString, offered);
    QFETCH(QString, running);
    QFETCH(bool, newer);
    QCOMPARE(is_newer(offered, running), newer);
}

void Versions::piecesReadAsWholeNumbers_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("same_as");
    QTest::newRow("blanks around") << " 1 . 2 "
                                   << "1.2";
    QTest::newRow("plus sign") << "+1.+2"
                               << "1.2";
    QTest::newRow("tab and line end") << "\t1.2\n"
                                      << "1.2";
    QTest::newRow("letters make 0") << "v1.2"
                                    << "0.2";
    QTest::newRow("sign alone makes 0") << "+.-"
                                        << "0.0";
    QTest::newRow("blank inside makes 0") << "1 0.2"
                                          << "0.2";
    QTest::newRow("empty pieces") << "1..2."
                                  << "1.0.2.0";
    QTest::newRow("two signs make 0") << "--1"
                                      << "0";
    QTest::newRow("other scripts' digits") << "١.٢"
                                           << "1.2";
    QTest::newRow("full-width digits") << "１.１０"
                                       << "1.10";
    QTest::newRow("fraction digits are no whole number") << "½"
                                                         << "0";
}

void Versions::piecesReadAsWholeNumbers() {
    QFETCH(QString, version);
    QFETCH(QString, same_as);
    QCOMPARE(vok::update::_version_tuple(version), vok::update::_version_tuple(same_as));
}

void Versions::jsonNumbersAreTakenInTheirTextForm_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.10 is 1.1") << QByteArray(R"({"version": 1.10})") << "1.1" << false;
    QTest::newRow("1.2") << QByteArray(R"({"version": 1.2})") << "1.2" << true;
    QTest::newRow("whole number 2") << QByteArray(R"({"version": 2})") << "2" << true;
    QTest::newRow("1.0") << QByteArray(R"({"version": 1.0})") << "1.0" << false;
    QTest::newRow("text 1.10") << QByteArray(R"({"version": "1.10"})") << "1.10" << true;
    QTest::newRow("true") << QByteArray(R"({"version": true})") << "true" << false;
}

void Versions::jsonNumbersAreTakenInTheirTextForm() {
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(bool, newer);
    const auto read = vok::update::read_update_document(body);
    const auto* document = std::get_if<vok::update::UpdateDocument>(&read);
    QVERIFY(document);
    QCOMPARE(document->compared_version(), text);
    QCOMPARE(is_newer(document->compared_version(), vok::update::running_version()), newer);
}

VOK_QT_TEST(Versions)
#include "version_test.moc"
