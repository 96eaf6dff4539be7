#include "support/signing.h"

#include <sodium.h>

namespace vok::testing {

namespace {
unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}
const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}
}  // namespace

SigningKeys SigningKeys::make() {
    if (sodium_init() < 0) qFatal("libsodium cannot start");
    SigningKeys keys{QByteArray(crypto_sign_PUBLICKEYBYTES, '\0'),
                     QByteArray(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(bytes(keys.public_key), bytes(keys.secret_key));
    return keys;
}

QByteArray SigningKeys::signature_file(const QByteArray& data) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(bytes(signature), nullptr, bytes(data),
                         static_cast<unsigned long long>(data.size()), bytes(secret_key));
    return signature.toBase64() + '\n';
}

}  // namespace vok::testing
