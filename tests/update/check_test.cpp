// The version check against a real HTTPS server: what a manual and an automatic check show for
// newer, equal and older versions, and for every way the check can fail.
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "qt_suite.h"
#include "support/update_bench.h"
#include "update/messages.h"

using vok::testing::HttpsServer;
using vok::testing::PlainPort;
using vok::testing::Response;
using vok::testing::TestAuthority;
using vok::testing::UpdateBench;
using vok::update::Updates;
namespace messages = vok::update::messages;

namespace {

const QString UP_TO_DATE = "VOK 更新|已是最新版本 v1.1";
const QString CHECK_FAILED = "检查更新失败|无法连接更新服务器：\n";

// Runs one check and waits until its answer has been handled.
bool check(UpdateBench& bench, bool manual) {
    QSignalSpy done(bench.updates, &Updates::check_done);
    bench.updates->check_for_update(manual);
    return done.wait(10000);
}

// A port nothing listens on.
quint16 closed_port() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

class Check : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void versionsOnTheEndpoint_data();
    void versionsOnTheEndpoint();
    void failures_data();
    void failures();
    void redirectsAreFollowed();
    void twoChecksAtOnceOfferTwice();
    void theAutomaticCheckWaitsFiveSeconds();

  private:
    std::unique_ptr<TestAuthority> authority_;
};

void Check::initTestCase() {
    authority_ = std::make_unique<TestAuthority>();
    QVERIFY2(authority_->valid(), "openssl made the test certificate");
}

void Check::cleanupTestCase() {
    authority_.reset();
}

void Check::versionsOnTheEndpoint_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("offered");
    struct Case {
        const char* name;
        QByteArray body;
        bool offered;
    };
    const Case cases[] = {
        {"newer", R"({"version": "1.2", "changelog": "x", "setup_url": "https://a/b.exe"})", true},
        {"equal", R"({"version": "1.1"})", false},
        {"older", R"({"version": "1.0.9"})", false},
        {"1.1.0 is newer", R"({"version": "1.1.0"})", true},
        {"json number 1.10 is 1.1", R"({"version": 1.10})", false},
        {"2 is newer", R"({"version": 2})", true},
        {"1.1beta is 1.0", R"({"version": "1.1beta"})", false},
        {"no version", R"({"changelog": "x", "setup_url": "https://a/b.exe"})", false},
        {"no members", "{}", false},
    };
    for (bool manual : {true, false}) {
        for (const Case& c : cases) {
            QTest::addRow("%s %s", manual ? "manual" : "automatic", c.name)
                << manual << c.body << c.offered;
        }
    }
}

void Check::versionsOnTheEndpoint() {
    QFETCH(bool, manual);
    QFETCH(QByteArray, body);
    QFETCH(bool, offered);
    UpdateBench bench(*authority_);
    bench.server.route("/version.json", Response::ok(body));
    QVERIFY(check(bench, manual));
    QCOMPARE(bench.server.requests(), QStringList{"/version.json|VOK-Editor"});
    QCOMPARE(bench.offer() != nullptr, offered);
    const QStringList shown = offered || !manual ? QStringList() : QStringList{UP_TO_DATE};
    QCOMPARE(bench.dialogs.shown, shown);
}

void Check::failures_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("detail");  // the text after the lead-in, or a part of it
    QTest::addColumn<bool>("asks");       // whether the HTTPS server is asked
    const QStringList failures{
        "not json",  "not an object", "not found", "server error", "redirect down to http",
        "untrusted", "time-out",      "too large", "unreachable",  "http setting",
        "no setting"};
    const QMap<QString, std::pair<QString, bool>> details{
        {"not json", {messages::NOT_JSON, true}},
        {"not an object", {messages::NOT_OBJECT, true}},
        {"not found", {"Not Found", true}},
        {"server error", {"Internal Server Error", true}},
        {"redirect down to http", {"redirect", true}},
        {"untrusted", {"SSL", false}},
        {"time-out", {messages::TIMED_OUT.arg(1), true}},
        {"too large", {messages::TOO_LARGE.arg(1024), true}},
        {"unreachable", {"refused", false}},
        {"http setting", {"更新地址必须是以 https:// 开头的安全地址", false}},
        {"no setting", {messages::MISSING_ADDRESS, false}},
    };
    for (bool manual : {true, false}) {
        for (const QString& failure : failures) {
            QTest::addRow("%s %s", manual ? "manual" : "automatic", qPrintable(failure))
                << manual << failure << details[failure].first << details[failure].second;
        }
    }
}

void Check::failures() {
    QFETCH(bool, manual);
    QFETCH(QString, failure);
    QFETCH(QString, detail);
    QFETCH(bool, asks);
    UpdateBench bench(*authority_);
    PlainPort plain;
    std::unique_ptr<TestAuthority> stranger;  // a certificate nobody trusts
    std::unique_ptr<HttpsServer> untrusted_server;
    auto settings = bench.updates->settings();
    if (failure == "not json") {
        bench.server.route("/version.json", Response::ok("<html>VOK</html>"));
    } else if (failure == "not an object") {
        bench.server.route("/version.json", Response::ok(R"(["1.2"])"));
    } else if (failure == "not found") {
        // no route
    } else if (failure == "server error") {
        bench.server.route("/version.json", Response::status_only(500, "Internal Server Error"));
    } else if (failure == "redirect down to http") {
        bench.server.route("/version.json", Response::redirect(plain.url("/version.json")));
    } else if (failure == "untrusted") {
        stranger = std::make_unique<TestAuthority>();
        untrusted_server = std::make_unique<HttpsServer>(*stranger);
        settings.update_url = untrusted_server->url("/version.json");
    } else if (failure == "time-out") {
        bench.updates->transport().set_time_outs(std::chrono::milliseconds(300),
                                                 std::chrono::milliseconds(300));
        Response silent;
        silent.answer = false;
        bench.server.route("/version.json", silent);
    } else if (failure == "too large") {
        bench.server.route("/version.json",
                           Response::ok("{\"x\": \"" + QByteArray(2 << 20, 'a') + "\"}"));
    } else if (failure == "unreachable") {
        settings.update_url =
            QStringLiteral("https://127.0.0.1:%1/version.json").arg(closed_port());
    } else if (failure == "http setting") {
        settings.update_url = plain.url("/version.json");
    } else if (failure == "no setting") {
        settings.update_url.clear();
    }
    bench.updates->set_settings(settings);

    QVERIFY(check(bench, manual));
    QCOMPARE(!bench.server.requests().isEmpty(), asks);
    QCOMPARE(plain.connections(), 0);
    QVERIFY(!bench.offer());
    if (!manual) {
        QCOMPARE(bench.dialogs.shown, QStringList());
        return;
    }
    QCOMPARE(bench.dialogs.shown.size(), 1);
    const QString shown = bench.dialogs.shown.first();
    QVERIFY2(shown.startsWith(CHECK_FAILED), qPrintable(shown));
    QVERIFY2(shown.size() > CHECK_FAILED.size(), "the failure's own text follows");
    QVERIFY2(shown.contains(detail, Qt::CaseInsensitive), qPrintable(shown));
}

void Check::redirectsAreFollowed() {
    UpdateBench bench(*authority_);
    bench.server.route("/version.json", Response::redirect(bench.server.url("/v2/version.json")));
    bench.server.route("/v2/version.json", Response::ok(R"({"version": "1.2"})"));
    QVERIFY(check(bench, true));
    QCOMPARE(bench.server.requests(),
             QStringList({"/version.json|VOK-Editor", "/v2/version.json|VOK-Editor"}));
    QVERIFY(bench.offer());
    QCOMPARE(bench.dialogs.shown, QStringList());
}

void Check::twoChecksAtOnceOfferTwice() {
    UpdateBench bench(*authority_);
    bench.server.route("/version.json", Response::ok(R"({"version": "1.2"})"));
    QSignalSpy done(bench.updates, &Updates::check_done);
    bench.updates->check_for_update(true);
    bench.updates->check_for_update(false);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 10000);
    QCOMPARE(bench.window.findChildren<vok::update::UpdateAvailableWindow*>().size(), 2);
}

void Check::theAutomaticCheckWaitsFiveSeconds() {
    UpdateBench bench(*authority_);
    bench.server.route("/version.json", Response::ok(R"({"version": "1.2"})"));
    QTimer* timer = bench.updates->automatic_check_timer();
    QVERIFY(!timer->isActive());
    bench.updates->schedule_automatic_check();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 5000);
    QVERIFY(bench.server.requests().isEmpty());
    QSignalSpy done(bench.updates, &Updates::check_done);
    timer->setInterval(0);  // the test drives the delay
    QVERIFY(done.wait(10000));
    QVERIFY(bench.offer());
}

VOK_QT_TEST(Check)
#include "check_test.moc"
