// Ed25519 key pairs and detached signatures for the update tests, made with libsodium as a
// release would make them.
#pragma once

#include <QByteArray>
#include <QString>

namespace vok::testing {

struct SigningKeys {
    QByteArray public_key;  // 32 bytes
    QByteArray secret_key;  // 64 bytes

    static SigningKeys make();
    QString public_base64() const { return QString::fromLatin1(public_key.toBase64()); }
    // The base64 text of the signature over `data`, with a final line end.
    QByteArray signature_file(const QByteArray& data) const;
};

}  // namespace vok::testing
