#include "support/https_server.h"

#include <QSslSocket>
#include <memory>

#include "support/test_authority.h"

namespace vok::testing {

namespace {

QByteArray header_value(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

}  // namespace

HttpsServer::HttpsServer(const TestAuthority& authority) {
    server_.setSslConfiguration(authority.server_configuration());
    if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("the test HTTPS server cannot listen");
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

QString HttpsServer::url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void HttpsServer::serve(QTcpSocket* socket) {
    auto seen = std::make_shared<QByteArray>();
    auto read = [this, socket, seen] {
        *seen += socket->readAll();
        const qsizetype end = seen->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = seen->left(end);
        seen->clear();
        answer(socket, head);
    };
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, read);
    read();
}

void HttpsServer::answer(QTcpSocket* socket, const QByteArray& head) {
    const QList<QByteArray> request_line = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray path = request_line.value(1);
    requests_ << QString::fromUtf8(path + '|' + header_value(head, "User-Agent"));
    const Response response = routes_.value(path, Response::status_only(404, "Not Found"));
    if (!response.answer) return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason +
                     "\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    const qint64 length =
        response.claimed_length >= 0 ? response.claimed_length : response.body.size();
    if (response.content_length) out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += "\r\n" + response.body;
    socket->write(out);
    // A body shorter than its claimed length stalls: the rest never comes.
    if (response.claimed_length < 0) socket->disconnectFromHost();
}

PlainPort::PlainPort() {
    if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("the test port cannot listen");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            socket->setParent(this);
        }
    });
}

QString PlainPort::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

}  // namespace vok::testing
