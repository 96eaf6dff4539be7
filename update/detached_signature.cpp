#include "update/detached_signature.h"

#include <sodium.h>

#include <QFile>

#include "update/messages.h"

namespace vok::update {

namespace {

// Strict base64: any character outside the alphabet (a blank, a second line) fails.
std::optional<QByteArray> decode(QByteArrayView text, qsizetype size) {
    auto decoded = QByteArray::fromBase64Encoding(
        text.toByteArray(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size) return std::nullopt;
    return decoded.decoded;
}

QByteArrayView without_final_line_end(QByteArrayView text) {
    if (text.endsWith("\r\n")) return text.chopped(2);
    if (text.endsWith('\n')) return text.chopped(1);
    return text;
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

std::optional<PublicKey> read_public_key(const QString& base64) {
    const auto decoded = decode(base64.trimmed().toLatin1(), crypto_sign_PUBLICKEYBYTES);
    if (!decoded) return std::nullopt;
    PublicKey key;
    std::copy(decoded->begin(), decoded->end(), key.bytes.begin());
    return key;
}

QUrl signature_address(const QUrl& installer) {
    QUrl address = installer;
    address.setPath(installer.path(QUrl::FullyEncoded) + QStringLiteral(".sig"),
                    QUrl::TolerantMode);
    return address;
}

std::optional<QString> verify_detached_signature(const QString& file,
                                                 const QByteArray& signature_text,
                                                 const PublicKey& key) {
    static_assert(sizeof key.bytes == crypto_sign_PUBLICKEYBYTES);
    const auto signature = decode(without_final_line_end(signature_text), crypto_sign_BYTES);
    if (!signature) return messages::MALFORMED_SIGNATURE;
    if (sodium_init() < 0) return messages::CANNOT_CHECK;
    QFile installer(file);
    if (!installer.open(QIODevice::ReadOnly))
        return messages::UNREADABLE_INSTALLER.arg(installer.errorString());
    // Mapped rather than read: an installer may be large.
    const qint64 size = installer.size();
    const uchar* mapped = size > 0 ? installer.map(0, size) : nullptr;
    QByteArray read;
    if (size > 0 && !mapped) {
        read = installer.readAll();
        if (read.size() != size) return messages::UNREADABLE_INSTALLER.arg(installer.errorString());
    }
    const unsigned char* message = mapped ? mapped : bytes(read);
    const int verdict = crypto_sign_verify_detached(
        bytes(*signature), message, static_cast<unsigned long long>(size), key.bytes.data());
    if (verdict != 0) return messages::WRONG_SIGNATURE;
    return std::nullopt;
}

}  // namespace vok::update
