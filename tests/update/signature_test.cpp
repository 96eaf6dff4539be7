// Detached Ed25519 signatures: which signature files pass for which installer, how the key and
// the signature's address are read, and when no installer can be trusted at all.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "qt_suite.h"
#include "support/signing.h"
#include "update/detached_signature.h"
#include "update/installer_trust.h"
#include "update/messages.h"

using vok::testing::SigningKeys;
namespace messages = vok::update::messages;
namespace update = vok::update;

namespace {

const QByteArray INSTALLER = "#!/bin/sh\necho VOK\n";

QString write_file(const QTemporaryDir& folder, const QByteArray& content) {
    const QString path = folder.filePath("setup.exe");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        qFatal("cannot write the test installer");
    return path;
}

}  // namespace

class Signature : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { keys_ = SigningKeys::make(); }
    void signatureFiles_data();
    void signatureFiles();
    void aMissingInstallerIsUnreadable();
    void publicKeys_data();
    void publicKeys();
    void signatureAddresses_data();
    void signatureAddresses();
    void noKeyNoTrust_data();
    void noKeyNoTrust();
    void signedAsTheReleaseGuideSays();

  private:
    SigningKeys keys_;
};

void Signature::signatureFiles_data() {
    QTest::addColumn<QByteArray>("installer");
    QTest::addColumn<QByteArray>("signature_file");
    QTest::addColumn<QString>("refusal");  // empty: it passes
    const QByteArray good = keys_.signature_file(INSTALLER);
    const QByteArray bare = good.chopped(1);
    const SigningKeys other = SigningKeys::make();
    QTest::newRow("good, line end") << INSTALLER << good << QString();
    QTest::newRow("good, no line end") << INSTALLER << bare << QString();
    QTest::newRow("good, CR LF") << INSTALLER << bare + "\r\n" << QString();
    QTest::newRow("empty installer") << QByteArray() << keys_.signature_file({}) << QString();
    QTest::newRow("large installer")
        << QByteArray(3 << 20, 'x') << keys_.signature_file(QByteArray(3 << 20, 'x')) << QString();
    QTest::newRow("two line ends") << INSTALLER << good + "\n" << messages::MALFORMED_SIGNATURE;
    QTest::newRow("blank before") << INSTALLER << " " + good << messages::MALFORMED_SIGNATURE;
    QTest::newRow("not base64") << INSTALLER << QByteArray("not a signature!\n")
                                << messages::MALFORMED_SIGNATURE;
    QTest::newRow("too short") << INSTALLER << QByteArray(63, 'x').toBase64()
                               << messages::MALFORMED_SIGNATURE;
    QTest::newRow("too long") << INSTALLER << QByteArray(65, 'x').toBase64()
                              << messages::MALFORMED_SIGNATURE;
    QTest::newRow("empty") << INSTALLER << QByteArray() << messages::MALFORMED_SIGNATURE;
    QTest::newRow("an HTML page") << INSTALLER << QByteArray("<html>Not Found</html>")
                                  << messages::MALFORMED_SIGNATURE;
    QTest::newRow("another key") << INSTALLER << other.signature_file(INSTALLER)
                                 << messages::WRONG_SIGNATURE;
    QTest::newRow("one byte changed")
        << QByteArray(INSTALLER).replace("VOK", "VOX") << good << messages::WRONG_SIGNATURE;
    QTest::newRow("something appended") << INSTALLER + "rm -rf ~\n"
                                        << good << messages::WRONG_SIGNATURE;
    QTest::newRow("cut short") << INSTALLER.chopped(1) << good << messages::WRONG_SIGNATURE;
    QTest::newRow("64 zero bytes")
        << INSTALLER << QByteArray(64, '\0').toBase64() << messages::WRONG_SIGNATURE;
}

void Signature::signatureFiles() {
    QFETCH(QByteArray, installer);
    QFETCH(QByteArray, signature_file);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString path = write_file(folder, installer);
    const auto key = update::read_public_key(keys_.public_base64());
    QVERIFY(key);
    QCOMPARE(update::verify_detached_signature(path, signature_file, *key).value_or(QString()),
             refusal);
}

void Signature::aMissingInstallerIsUnreadable() {
    QTemporaryDir folder;
    const auto key = update::read_public_key(keys_.public_base64());
    const auto refusal = update::verify_detached_signature(folder.filePath("gone.exe"),
                                                           keys_.signature_file(INSTALLER), *key);
    QVERIFY(refusal);
    QVERIFY2(refusal->startsWith("无法读取下载的安装程序："), qPrintable(*refusal));
}

void Signature::publicKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QString good = keys_.public_base64();
    QTest::newRow("good") << good << true;
    QTest::newRow("blanks and line end around") << "  " + good + "\n" << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64()) << false;
    QTest::newRow("33 bytes") << QString::fromLatin1(QByteArray(33, 'k').toBase64()) << false;
    QTest::newRow("the secret key") << QString::fromLatin1(keys_.secret_key.toBase64()) << false;
    QTest::newRow("not base64") << QString(good).replace(3, 1, "*") << false;
    QTest::newRow("hex") << QString::fromLatin1(keys_.public_key.toHex()) << false;
}

void Signature::publicKeys() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto key = update::read_public_key(text);
    QCOMPARE(key.has_value(), valid);
    if (valid)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(key->bytes.data()), 32),
                 keys_.public_key);
}

void Signature::signatureAddresses_data() {
    QTest::addColumn<QString>("installer");
    QTest::addColumn<QString>("signature");
    QTest::newRow("plain") << "https://vok.example/download/VOK-setup-1.2.exe"
                           << "https://vok.example/download/VOK-setup-1.2.exe.sig";
    QTest::newRow("query stays last") << "https://cdn.example/setup.exe?token=a.b"
                                      << "https://cdn.example/setup.exe.sig?token=a.b";
    QTest::newRow("encoded path") << "https://vok.example/VOK%20setup.exe"
                                  << "https://vok.example/VOK%20setup.exe.sig";
    QTest::newRow("port") << "https://127.0.0.1:8443/setup.exe"
                          << "https://127.0.0.1:8443/setup.exe.sig";
}

void Signature::signatureAddresses() {
    QFETCH(QString, installer);
    QFETCH(QString, signature);
    QCOMPARE(update::signature_address(QUrl(installer)).toString(QUrl::FullyEncoded), signature);
}

void Signature::noKeyNoTrust_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no key") << QString() << messages::NO_KEY;
    QTest::newRow("blank key") << QString("  ") << messages::NO_KEY;
    QTest::newRow("no key at all") << QString("abc") << messages::BAD_KEY;
    QTest::newRow("a key") << keys_.public_base64() << QString();
}

void Signature::noKeyNoTrust() {
    QFETCH(QString, key);
    QFETCH(QString, refusal);
    QCOMPARE(
        update::trust_unavailable({"https://vok.example/version.json", key}).value_or(QString()),
        refusal);
}

// docs/releasing.md makes the key pair and signs with the openssl program; what it makes passes.
void Signature::signedAsTheReleaseGuideSays() {
    QTemporaryDir folder;
    const QString key_file = folder.filePath("vok-release.key");
    auto openssl = [](const QStringList& arguments) {
        QProcess process;
        process.start(VOK_OPENSSL, arguments);
        process.waitForFinished(30000);
        return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
    };
    openssl({"genpkey", "-algorithm", "ed25519", "-out", key_file});
    const QByteArray public_der = openssl({"pkey", "-in", key_file, "-pubout", "-outform", "DER"});
    QVERIFY(public_der.size() > 32);
    const QString public_key = QString::fromLatin1(public_der.right(32).toBase64());
    const QString installer = write_file(folder, INSTALLER);
    const QByteArray signature =
        openssl({"pkeyutl", "-sign", "-inkey", key_file, "-rawin", "-in", installer});
    QCOMPARE(signature.size(), 64);

    const auto key = update::read_public_key(public_key);
    QVERIFY(key);
    QCOMPARE(update::verify_detached_signature(installer, signature.toBase64(), *key),
             std::nullopt);
    QCOMPARE(update::verify_detached_signature(installer, signature.toBase64() + "\n", *key),
             std::nullopt);
}

VOK_QT_TEST(Signature)
#include "signature_test.moc"
