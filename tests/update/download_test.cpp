// The installer download on its own: chunks of 64 KiB and their percentages, a response without
// a size, and failures, after which no file is left.
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <memory>

#include "qt_suite.h"
#include "support/https_server.h"
#include "support/installer_folder.h"
#include "support/test_authority.h"
#include "update/installer_download.h"
#include "update/installer_file.h"
#include "update/messages.h"
#include "update/transport.h"

using vok::testing::HttpsServer;
using vok::testing::InstallerFolder;
using vok::testing::PlainPort;
using vok::testing::Response;
using vok::testing::TestAuthority;
using vok::update::InstallerDownload;
namespace messages = vok::update::messages;

namespace {

constexpr qint64 CHUNK = InstallerDownload::CHUNK_BYTES;

QByteArray body_of(qint64 size) {
    QByteArray body(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + i % 26);
    return body;
}

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// One download of `address`, watched until it ends.
struct Watched {
    Watched(const TestAuthority& authority, const QString& address)
        : transport(std::make_unique<vok::update::Transport>()) {
        transport->trust_also({authority.certificate()});
        transport->set_time_outs(std::chrono::seconds(5), std::chrono::milliseconds(500));
        auto created = vok::update::create_installer_file();
        file_path = std::get<std::unique_ptr<QFile>>(created)->fileName();
        download = new InstallerDownload(*transport, QUrl(address),
                                         std::move(std::get<std::unique_ptr<QFile>>(created)),
                                         transport.get());
        QObject::connect(download, &InstallerDownload::progressed,
                         [this](int percent) { percents << percent; });
        QObject::connect(download, &InstallerDownload::size_known, [this] { ++sized; });
        QObject::connect(download, &InstallerDownload::completed,
                         [this](const QString& path) { completed = path; });
        QObject::connect(download, &InstallerDownload::failed,
                         [this](const QString& error) { failure = error; });
    }
    bool over() const { return !completed.isEmpty() || !failure.isEmpty(); }

    std::unique_ptr<vok::update::Transport> transport;
    InstallerDownload* download;
    QString file_path;
    QList<int> percents;
    int sized = 0;
    QString completed;
    QString failure;
};

}  // namespace

class Download : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase() { authority_.reset(); }
    void chunksAndPercentages_data();
    void chunksAndPercentages();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void anUnwritableFileFails();
    void aDownloadGoneFirstLeavesNoFile();

  private:
    std::unique_ptr<TestAuthority> authority_;
};

void Download::initTestCase() {
    authority_ = std::make_unique<TestAuthority>();
    QVERIFY(authority_->valid());
}

void Download::chunksAndPercentages_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("content_length");
    QTest::addColumn<QList<int>>("percents");
    QTest::newRow("two chunks") << 2 * CHUNK << true << QList<int>{50, 100};
    QTest::newRow("two chunks, no size") << 2 * CHUNK << false << QList<int>{};
    QTest::newRow("a little over three chunks")
        << 3 * CHUNK + 10 << true << QList<int>{33, 66, 99, 100};
    QTest::newRow("less than a chunk") << qint64(1000) << true << QList<int>{100};
    QTest::newRow("empty: no size") << qint64(0) << true << QList<int>{};
    QTest::newRow("redirected") << CHUNK << true << QList<int>{100};
}

void Download::chunksAndPercentages() {
    QFETCH(qint64, size);
    QFETCH(bool, content_length);
    QFETCH(QList<int>, percents);
    InstallerFolder folder;
    HttpsServer server(*authority_);
    Response response = Response::ok(body_of(size));
    response.content_length = content_length;
    QString address = server.url("/setup.exe");
    if (QByteArray(QTest::currentDataTag()) == "redirected") {
        server.route("/latest", Response::redirect(address));
        address = server.url("/latest");
    }
    server.route("/setup.exe", response);
    Watched watched(*authority_, address);
    QTRY_VERIFY_WITH_TIMEOUT(watched.over(), 10000);
    QCOMPARE(watched.failure, QString());
    QCOMPARE(watched.completed, watched.file_path);
    QCOMPARE(watched.percents, percents);
    QCOMPARE(watched.sized, percents.isEmpty() ? 0 : 1);
    QCOMPARE(read_all(watched.completed), body_of(size));
    QCOMPARE(server.requests().last(), QString("/setup.exe|VOK-Updater"));
}

void Download::failuresLeaveNoFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");  // a part of it
    QTest::newRow("not found") << "not found"
                               << "Not Found";
    QTest::newRow("redirect down to http") << "redirect down to http"
                                           << "Insecure redirect";
    QTest::newRow("stalls halfway") << "stalls halfway" << messages::TIMED_OUT.arg(1);
}

void Download::failuresLeaveNoFile() {
    QFETCH(QString, failure);
    QFETCH(QString, error);
    InstallerFolder folder;
    HttpsServer server(*authority_);
    PlainPort plain;
    if (failure == "redirect down to http") {
        server.route("/setup.exe", Response::redirect(plain.url("/setup.exe")));
    } else if (failure == "stalls halfway") {
        Response half = Response::ok(body_of(CHUNK));
        half.claimed_length = 4 * CHUNK;
        server.route("/setup.exe", half);
    }
    Watched watched(*authority_, server.url("/setup.exe"));
    QTRY_VERIFY_WITH_TIMEOUT(watched.over(), 10000);
    QVERIFY2(watched.failure.contains(error), qPrintable(watched.failure));
    QCOMPARE(watched.completed, QString());
    QCOMPARE(folder.entries(), QStringList());
    QCOMPARE(plain.connections(), 0);
}

void Download::anUnwritableFileFails() {
    InstallerFolder folder;
    HttpsServer server(*authority_);
    server.route("/setup.exe", Response::ok(body_of(2 * CHUNK)));
    const QString path = folder.path() + "/read-only.exe";
    QFile(path).open(QIODevice::WriteOnly);
    auto file = std::make_unique<QFile>(path);
    QVERIFY(file->open(QIODevice::ReadOnly));
    vok::update::Transport transport;
    transport.trust_also({authority_->certificate()});
    InstallerDownload download(transport, QUrl(server.url("/setup.exe")), std::move(file), nullptr);
    QSignalSpy failed(&download, &InstallerDownload::failed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ReadOnly device"));
    QVERIFY(failed.wait(10000));
    QVERIFY2(failed.first().first().toString().startsWith("无法写入安装程序文件："),
             qPrintable(failed.first().first().toString()));
    QCOMPARE(folder.entries(), QStringList());
}

void Download::aDownloadGoneFirstLeavesNoFile() {
    InstallerFolder folder;
    HttpsServer server(*authority_);
    Response half = Response::ok(body_of(CHUNK));
    half.claimed_length = 4 * CHUNK;
    server.route("/setup.exe", half);
    {
        Watched watched(*authority_, server.url("/setup.exe"));
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 10000);
        QCOMPARE(folder.entries().size(), 1);
    }  // the workbench closes while the download runs
    QCOMPARE(folder.entries(), QStringList());
}

VOK_QT_TEST(Download)
#include "download_test.moc"
