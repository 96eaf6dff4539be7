// The update path's one way onto the network: HTTPS GETs through Qt Network, asynchronous on
// the interface thread. Every request names the workbench by its User-Agent ("VOK-Editor" for
// the check, "VOK-Updater" for the installer and its signature), follows redirects but never
// from HTTPS down to HTTP, and gives up when nothing arrives for a while (on connecting and
// between reads). Certificates are checked against the system's store; a test can add its own
// authority to one transport without anything else trusting it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class QSslCertificate;

namespace vok::update {

enum class Purpose { check, download };

// None when `address` is an https:// address with a host, otherwise why it is refused:
// `refusal` with the address for its %1 (or a note that there is no address at all).
std::optional<QString> refused_address(const QString& address, const QString& refusal);

class Transport : public QObject {
    Q_OBJECT
  public:
    using Fetched = std::function<void(std::variant<QByteArray, QString> body_or_error)>;

    explicit Transport(QObject* parent = nullptr);

    // A GET of `address` for `purpose`; the caller owns the reply.
    QNetworkReply* get(const QUrl& address, Purpose purpose);

    // Fetches a small body whole: `done` gets it, or the failure's text (an error status, a
    // connection or TLS failure, a time-out, a body over `limit` bytes). `done` runs once, on
    // the interface thread, never before this call returns, and not at all once `context` is
    // gone.
    void fetch(const QUrl& address, Purpose purpose, qint64 limit, QObject* context, Fetched done);

    // Why `reply` failed, in words for the user.
    QString failure_text(const QNetworkReply& reply, Purpose purpose) const;

    // How long a request may go without a byte arriving.
    std::chrono::milliseconds time_out(Purpose purpose) const;
    void set_time_outs(std::chrono::milliseconds check, std::chrono::milliseconds download);

    // Trusts `authorities` for this transport's requests, beside the system's store.
    void trust_also(const QList<QSslCertificate>& authorities);

  private:
    QNetworkAccessManager* manager_;
    QSslConfiguration tls_ = QSslConfiguration::defaultConfiguration();
    std::chrono::milliseconds check_time_out_{15000};
    std::chrono::milliseconds download_time_out_{60000};
};

}  // namespace vok::update
