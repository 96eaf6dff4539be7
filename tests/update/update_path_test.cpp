// The whole update path against a real HTTPS server: "立即更新", the download with its progress
// window, the signature check and the launch of a small signed installer that records what it
// was given; and every refusal, after which nothing was started and no file is left.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "qt_suite.h"
#include "support/installer_folder.h"
#include "support/signing.h"
#include "support/update_bench.h"
#include "update/installer_download.h"
#include "update/installer_launch.h"
#include "update/messages.h"

using vok::testing::InstallerFolder;
using vok::testing::Response;
using vok::testing::SigningKeys;
using vok::testing::TestAuthority;
using vok::testing::UpdateBench;
using vok::update::Updates;
namespace messages = vok::update::messages;

namespace {

constexpr qint64 CHUNK = vok::update::InstallerDownload::CHUNK_BYTES;
const QString FAILED = "更新失败|";

// A shell script that writes how many arguments it got, its first one and the folder it was
// started in into `record`, as one step, and ends; padded to `size` bytes when asked.
QByteArray recording_installer(const QString& record, qint64 size = 0) {
    QByteArray script = "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; pwd -P; } > '" +
                        record.toUtf8() + ".part' && mv '" + record.toUtf8() + ".part' '" +
                        record.toUtf8() + "'\nexit 0\n";
    if (size > script.size()) script += '#' + QByteArray(size - script.size() - 2, 'x') + '\n';
    return script;
}

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The newest version, offered with an installer on the bench's own server.
void offer_installer(UpdateBench& bench, const QString& setup_url) {
    bench.server.route("/version.json",
                       Response::ok(R"({"version": "1.2", "changelog": "新东西", "setup_url": ")" +
                                    setup_url.toUtf8() + "\"}"));
}

// A manual check, then "立即更新" in the window it opens.
bool update_now(UpdateBench& bench) {
    QSignalSpy done(bench.updates, &Updates::check_done);
    bench.updates->check_for_update(true);
    if (!done.wait(10000) || !bench.offer()) return false;
    bench.offer()->update_button()->click();
    return true;
}

}  // namespace

class UpdatePath : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase() { authority_.reset(); }
    void theSignedInstallerIsStarted_data();
    void theSignedInstallerIsStarted();
    void closingTheProgressWindowDoesNotStopTheUpdate();
    void refusals_data();
    void refusals();
    void laterOnlyCloses_data();
    void laterOnlyCloses();
    void theWorkbenchEndsWithStatusZero();
    void closingDuringTheCheckLeavesNoFile();

  private:
    std::unique_ptr<TestAuthority> authority_;
    SigningKeys keys_;
};

void UpdatePath::initTestCase() {
    authority_ = std::make_unique<TestAuthority>();
    QVERIFY(authority_->valid());
    keys_ = SigningKeys::make();
}

void UpdatePath::theSignedInstallerIsStarted_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("content_length");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("bar_maximum");
    QTest::newRow("small") << qint64(0) << true << "正在下载更新... 100%" << 100;
    QTest::newRow("two chunks") << 2 * CHUNK << true << "正在下载更新... 100%" << 100;
    QTest::newRow("no Content-Length") << 2 * CHUNK << false << "准备中..." << 0;
}

void UpdatePath::theSignedInstallerIsStarted() {
    QFETCH(qint64, size);
    QFETCH(bool, content_length);
    QFETCH(QString, status);
    QFETCH(int, bar_maximum);
    QTemporaryDir records;  // before the installers' folder takes the temporary folder's place
    InstallerFolder folder;
    const QString record = records.filePath("record.txt");
    UpdateBench bench(*authority_, keys_.public_base64());
    const QByteArray installer = recording_installer(record, size);
    Response download = Response::ok(installer);
    download.content_length = content_length;
    bench.server.route("/files/setup.exe", download);
    bench.server.route("/files/setup.exe.sig", Response::ok(keys_.signature_file(installer)));
    offer_installer(bench, bench.server.url("/files/setup.exe"));

    QVERIFY(update_now(bench));
    QTRY_COMPARE_WITH_TIMEOUT(bench.ended, 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    QCOMPARE(bench.dialogs.shown, QStringList());
    QCOMPARE(bench.server.requests(),
             QStringList({"/version.json|VOK-Editor", "/files/setup.exe|VOK-Updater",
                          "/files/setup.exe.sig|VOK-Updater"}));

    // One argument, the workbench's folder; started in the installer's own folder.
    const QString folder_path = QFileInfo(folder.path()).canonicalFilePath();
    QCOMPARE(QString::fromUtf8(read_all(record)),
             "1\n/UPDATE=" + QCoreApplication::applicationDirPath() + "\n" + folder_path + "\n");
    // The installer: a fresh ".exe" in the temporary folder, executable by its owner only.
    QCOMPARE(folder.entries().size(), 1);
    const QString name = folder.entries().first();
    QVERIFY2(QRegularExpression("^vok-update-[0-9a-f]{16}\\.exe$").match(name).hasMatch(),
             qPrintable(name));
    const QFileInfo started(folder.path() + "/" + name);
    QCOMPARE(read_all(started.filePath()), installer);
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(started.permissions() & everyone,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The progress window stays as the download left it until the workbench ends.
    QVERIFY(bench.progress());
    QCOMPARE(bench.progress()->status()->text(), status);
    QCOMPARE(bench.progress()->bar()->maximum(), bar_maximum);
    if (bar_maximum > 0) QCOMPARE(bench.progress()->bar()->value(), 100);
}

void UpdatePath::closingTheProgressWindowDoesNotStopTheUpdate() {
    QTemporaryDir records;  // before the installers' folder takes the temporary folder's place
    InstallerFolder folder;
    const QString record = records.filePath("record.txt");
    UpdateBench bench(*authority_, keys_.public_base64());
    const QByteArray installer = recording_installer(record, 3 * CHUNK);
    bench.server.route("/setup.exe", Response::ok(installer));
    bench.server.route("/setup.exe.sig", Response::ok(keys_.signature_file(installer)));
    offer_installer(bench, bench.server.url("/setup.exe"));
    QVERIFY(update_now(bench));
    QVERIFY(bench.progress());
    bench.progress()->close();
    QTRY_COMPARE_WITH_TIMEOUT(bench.ended, 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
    QVERIFY(!bench.progress());
    QCOMPARE(bench.dialogs.shown, QStringList());
}

void UpdatePath::refusals_data() {
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("shown");   // after "更新失败|"; %1: the server's address
    QTest::addColumn<bool>("downloads");  // whether the installer is asked for
    QTest::addColumn<bool>("progress_stays");
    QTest::newRow("bad signature")
        << "bad signature" << messages::WRONG_SIGNATURE + messages::NOT_STARTED << true << true;
    QTest::newRow("malformed signature")
        << "malformed signature" << messages::MALFORMED_SIGNATURE + messages::NOT_STARTED << true
        << true;
    QTest::newRow("missing signature")
        << "missing signature"
        << messages::NO_SIGNATURE.arg(
               "Error transferring %1/setup.exe.sig - server replied: Not Found") +
               messages::NOT_STARTED
        << true << true;
    QTest::newRow("unkeyed") << "unkeyed" << messages::NO_KEY << false << false;
    QTest::newRow("not a key") << "not a key" << messages::BAD_KEY << false << false;
    QTest::newRow("no setup_url") << "no setup_url" << messages::NO_SETUP_URL << false << false;
    QTest::newRow("http setup_url")
        << "http setup_url"
        << messages::DOWNLOAD_FAILED.arg(messages::SETUP_NOT_HTTPS.arg("http://127.0.0.1:9/s.exe"))
        << false << false;
    QTest::newRow("installer not found")
        << "installer not found"
        << messages::DOWNLOAD_FAILED.arg(
               "Error transferring %1/setup.exe - server replied: Not Found")
        << true << false;
    QTest::newRow("not a program")
        << "not a program" << messages::LAUNCH_FAILED.arg("execv: Exec format error") << true
        << true;
}

void UpdatePath::refusals() {
    QFETCH(QString, refusal);
    QFETCH(QString, shown);
    QFETCH(bool, downloads);
    QFETCH(bool, progress_stays);
    QTemporaryDir records;  // before the installers' folder takes the temporary folder's place
    InstallerFolder folder;
    const QString record = records.filePath("record.txt");
    const SigningKeys other = SigningKeys::make();
    QString key = keys_.public_base64();
    if (refusal == "unkeyed") key.clear();
    if (refusal == "not a key") key = "bm90IGEga2V5";
    UpdateBench bench(*authority_, key);
    QByteArray installer = recording_installer(record, 2 * CHUNK);
    if (refusal == "not a program") installer = QByteArray(2 * CHUNK, '\x7f');
    QByteArray signature = keys_.signature_file(installer);
    if (refusal == "bad signature") signature = other.signature_file(installer);
    if (refusal == "malformed signature") signature = "<html>签名</html>";
    if (refusal != "installer not found") bench.server.route("/setup.exe", Response::ok(installer));
    if (refusal != "missing signature")
        bench.server.route("/setup.exe.sig", Response::ok(signature));
    QString setup_url = bench.server.url("/setup.exe");
    if (refusal == "no setup_url") setup_url.clear();
    if (refusal == "http setup_url") setup_url = "http://127.0.0.1:9/s.exe";
    offer_installer(bench, setup_url);

    QVERIFY(update_now(bench));
    QTRY_VERIFY_WITH_TIMEOUT(!bench.dialogs.shown.isEmpty(), 10000);
    QCOMPARE(bench.dialogs.shown,
             QStringList{FAILED + QString(shown).replace("%1", bench.server.url(""))});
    QCOMPARE(bench.server.requests().contains("/setup.exe|VOK-Updater"), downloads);
    QCOMPARE(bench.progress() != nullptr, progress_stays);
    QCOMPARE(bench.ended, 0);
    QVERIFY(!QFileInfo::exists(record));
    QCOMPARE(folder.entries(), QStringList());
}

void UpdatePath::laterOnlyCloses_data() {
    QTest::addColumn<bool>("by_button");
    QTest::newRow("稍后提醒") << true;
    QTest::newRow("the window's frame") << false;
}

void UpdatePath::laterOnlyCloses() {
    QFETCH(bool, by_button);
    InstallerFolder folder;
    UpdateBench bench(*authority_, keys_.public_base64());
    offer_installer(bench, bench.server.url("/setup.exe"));
    QSignalSpy done(bench.updates, &Updates::check_done);
    bench.updates->check_for_update(false);
    QVERIFY(done.wait(10000));
    QVERIFY(bench.offer());
    if (by_button) {
        bench.offer()->later_button()->click();
    } else {
        bench.offer()->close();
    }
    QTRY_VERIFY(!bench.offer());
    QVERIFY(!bench.progress());
    QCOMPARE(bench.server.requests(), QStringList{"/version.json|VOK-Editor"});
    QCOMPARE(bench.dialogs.shown, QStringList());
    QCOMPARE(folder.entries(), QStringList());
}

void UpdatePath::theWorkbenchEndsWithStatusZero() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool quits_itself = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);  // only the end itself may end the loop
    QTimer::singleShot(0, [&window] { vok::update::close_workbench(window); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });  // it never ended
    const int status = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quits_itself);
    QCOMPARE(status, 0);
    QVERIFY(!window.isVisible());
}

void UpdatePath::closingDuringTheCheckLeavesNoFile() {
    InstallerFolder folder;
    UpdateBench bench(*authority_, keys_.public_base64());
    const QByteArray installer = recording_installer("/nowhere", 2 * CHUNK);
    bench.server.route("/setup.exe", Response::ok(installer));
    Response silent;
    silent.answer = false;
    bench.server.route("/setup.exe.sig", silent);
    offer_installer(bench, bench.server.url("/setup.exe"));
    QVERIFY(update_now(bench));
    QTRY_VERIFY_WITH_TIMEOUT(bench.server.requests().contains("/setup.exe.sig|VOK-Updater"), 10000);
    QCOMPARE(folder.entries().size(), 1);
    delete bench.updates;  // the workbench closes while the signature is on its way
    QCOMPARE(folder.entries(), QStringList());
    QCOMPARE(bench.dialogs.shown, QStringList());
}

VOK_QT_TEST(UpdatePath)
#include "update_path_test.moc"
