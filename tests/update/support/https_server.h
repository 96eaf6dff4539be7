// A small HTTPS server on 127.0.0.1 for the update tests: it answers GETs from a table of
// paths, one request per connection, and remembers what it was asked. Its certificate is made
// by the test (TestAuthority) and trusted by nothing but the test's transport.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <utility>

namespace vok::testing {

class TestAuthority;

struct Response {
    int status = 200;
    QByteArray reason = "OK";
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool content_length = true;  // false: the body ends when the connection closes
    qint64 claimed_length = -1;  // a Content-Length other than the body's size; kept open
    bool answer = true;          // false: the request is read and never answered

    static Response ok(QByteArray body) { return Response{200, "OK", {}, std::move(body)}; }
    static Response status_only(int status, QByteArray reason) {
        return Response{status, std::move(reason), {}, reason};
    }
    static Response redirect(const QString& to) {
        return Response{302, "Found", {{"Location", to.toUtf8()}}, {}};
    }
};

class HttpsServer : public QObject {
    Q_OBJECT
  public:
    explicit HttpsServer(const TestAuthority& authority);

    // https://127.0.0.1:{port}{path}
    QString url(const QString& path) const;
    void route(const QByteArray& path, Response response) { routes_[path] = std::move(response); }

    // Every request, as "{path}|{User-Agent}", in arrival order.
    const QStringList& requests() const { return requests_; }

  private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& head);

    QSslServer server_;
    QMap<QByteArray, Response> routes_;
    QStringList requests_;
};

// A plain TCP port that counts the connections made to it and never answers: where an
// http:// address would lead.
class PlainPort : public QObject {
    Q_OBJECT
  public:
    PlainPort();
    QString url(const QString& path) const;
    int connections() const { return connections_; }

  private:
    QTcpServer server_;
    int connections_ = 0;
};

}  // namespace vok::testing
