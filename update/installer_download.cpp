#include "update/installer_download.h"

#include <QFile>
#include <QNetworkReply>
#include <algorithm>

#include "update/messages.h"
#include "update/transport.h"

namespace vok::update {

namespace {

// The expected size: a Content-Length of digits only; 0 (not known) otherwise, also for one
// too large to count in.
quint64 expected_size(const QByteArray& header) {
    if (header.isEmpty() ||
        !std::all_of(header.begin(), header.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    bool ok = false;
    const quint64 size = header.toULongLong(&ok);
    return ok ? size : 0;
}

}  // namespace

InstallerDownload::InstallerDownload(Transport& transport, const QUrl& address,
                                     std::unique_ptr<QFile> file, QObject* parent)
    : QObject(parent),
      transport_(transport),
      reply_(transport.get(address, Purpose::download)),
      file_(std::move(file)),
      path_(file_->fileName()) {
    connect(reply_, &QNetworkReply::readyRead, this, [this] { take_chunks(false); });
    connect(reply_, &QNetworkReply::finished, this, &InstallerDownload::on_finished);
}

InstallerDownload::~InstallerDownload() {
    // Gone before the end (the window closed): nothing half-written stays behind.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    if (over_) return;
    file_->close();
    file_->remove();
}

void InstallerDownload::learn_size() {
    if (std::exchange(sized_, true)) return;
    expected_ = expected_size(reply_->rawHeader("Content-Length"));
    if (expected_ > 0) emit size_known();
}

bool InstallerDownload::take_chunks(bool to_the_end) {
    if (over_ || !reply_) return false;
    learn_size();
    while (reply_->bytesAvailable() >= CHUNK_BYTES ||
           (to_the_end && reply_->bytesAvailable() > 0)) {
        const QByteArray chunk = reply_->read(CHUNK_BYTES);
        if (file_->write(chunk) != chunk.size()) {
            fail(messages::WRITE_FAILED.arg(file_->errorString()));
            return false;
        }
        received_ += static_cast<quint64>(chunk.size());
        if (expected_ > 0)
            emit progressed(static_cast<int>(std::min<quint64>(100, received_ * 100 / expected_)));
    }
    return true;
}

void InstallerDownload::on_finished() {
    if (over_ || !reply_) return;
    if (reply_->error() != QNetworkReply::NoError)
        return fail(transport_.failure_text(*reply_, Purpose::download));
    if (!take_chunks(true)) return;
    if (!file_->flush()) return fail(messages::WRITE_FAILED.arg(file_->errorString()));
    file_->close();
    if (file_->error() != QFileDevice::NoError)
        return fail(messages::WRITE_FAILED.arg(file_->errorString()));
    over_ = true;
    emit completed(path_);
}

void InstallerDownload::fail(const QString& error) {
    over_ = true;
    if (reply_) reply_->abort();
    file_->close();
    file_->remove();
    emit failed(error);
}

}  // namespace vok::update
