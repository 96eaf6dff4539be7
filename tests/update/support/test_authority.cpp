#include "support/test_authority.h"

#include <QFile>
#include <QProcess>

namespace vok::testing {

namespace {

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TestAuthority::TestAuthority() {
    const QString key = folder_.filePath("key.pem");
    const QString certificate = folder_.filePath("certificate.pem");
    QProcess openssl;
    openssl.start(VOK_OPENSSL,
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", key, "-out", certificate, "-days", "1", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
    certificate_ = QSslCertificate(read_all(certificate), QSsl::Pem);
    key_ = QSslKey(read_all(key), QSsl::Ec, QSsl::Pem);
    QFile::remove(key);
}

QSslConfiguration TestAuthority::server_configuration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate_);
    configuration.setPrivateKey(key_);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

}  // namespace vok::testing
