// Downloads the installer into its file, in chunks of 64 KiB. When the response says how large
// the installer is (a Content-Length of digits only), every chunk reports the whole percentage
// received; otherwise nothing is reported until the end. A failed download removes what it had
// written. The download goes on whoever watches it: closing the progress window only stops the
// reports from being shown.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QFile;
class QNetworkReply;

namespace vok::update {

class Transport;

class InstallerDownload : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 CHUNK_BYTES = 65536;

    // Writes what `address` answers into `file`, which is open and empty.
    InstallerDownload(Transport& transport, const QUrl& address, std::unique_ptr<QFile> file,
                      QObject* parent);
    ~InstallerDownload() override;

    // The installer file's path.
    const QString& path() const { return path_; }

  signals:
    // The response said how large the installer is; percentages follow.
    void size_known();
    void progressed(int percent);
    // The installer is complete and its file closed.
    void completed(const QString& path);
    // The file is removed; `error` says why it failed.
    void failed(const QString& error);

  private:
    void learn_size();
    // Writes every whole chunk that has arrived, or, at the end, everything.
    bool take_chunks(bool to_the_end);
    void on_finished();
    void fail(const QString& error);

    Transport& transport_;
    QPointer<QNetworkReply> reply_;  // the transport's; gone with it
    std::unique_ptr<QFile> file_;
    QString path_;
    bool sized_ = false;
    quint64 expected_ = 0;  // 0: not known
    quint64 received_ = 0;
    bool over_ = false;
};

}  // namespace vok::update
