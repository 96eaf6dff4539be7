#include "update/transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <memory>

#include "update/messages.h"

namespace vok::update {

std::optional<QString> refused_address(const QString& address, const QString& refusal) {
    if (address.isEmpty()) return messages::MISSING_ADDRESS;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return refusal.arg(address);
    return std::nullopt;
}

Transport::Transport(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

QNetworkReply* Transport::get(const QUrl& address, Purpose purpose) {
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      purpose == Purpose::check ? "VOK-Editor" : "VOK-Updater");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(time_out(purpose).count()));
    request.setSslConfiguration(tls_);
    return manager_->get(request);
}

void Transport::fetch(const QUrl& address, Purpose purpose, qint64 limit, QObject* context,
                      Fetched done) {
    QNetworkReply* reply = get(address, purpose);
    auto too_large = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, limit, too_large] {
        if (reply->bytesAvailable() <= limit) return;
        *too_large = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, reply,
            [this, reply, purpose, limit, too_large, context = QPointer<QObject>(context),
             done = std::move(done)] {
                reply->deleteLater();
                if (!context) return;
                if (*too_large)
                    return done(messages::TOO_LARGE.arg(QString::number((limit + 1023) / 1024)));
                if (reply->error() != QNetworkReply::NoError)
                    return done(failure_text(*reply, purpose));
                done(reply->readAll());
            });
    // A context gone first takes the reply with it.
    connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
}

QString Transport::failure_text(const QNetworkReply& reply, Purpose purpose) const {
    // The transfer time-out cancels the request; every other cancel is the workbench's own
    // and reports nothing.
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(time_out(purpose));
        return messages::TIMED_OUT.arg(seconds.count());
    }
    return reply.errorString();
}

std::chrono::milliseconds Transport::time_out(Purpose purpose) const {
    return purpose == Purpose::check ? check_time_out_ : download_time_out_;
}

void Transport::set_time_outs(std::chrono::milliseconds check, std::chrono::milliseconds download) {
    check_time_out_ = check;
    download_time_out_ = download;
}

void Transport::trust_also(const QList<QSslCertificate>& authorities) {
    tls_.addCaCertificates(authorities);
}

}  // namespace vok::update
