// Installers checked by a detached Ed25519 signature (libsodium). Beside the installer at
// `https://…/setup.exe` lies `https://…/setup.exe.sig`: the base64 text of the 64-byte signature
// over the whole installer file, a final line end allowed. The public key that must have made
// it is built in or set by VOK_UPDATE_PUBKEY (the base64 text of its 32 bytes). What the
// download's HTTPS connection cannot vouch for (the endpoint or the download server taken
// over), the key does: only the holder of the private key can make an installer this
// workbench starts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <array>
#include <optional>

namespace vok::update {

struct PublicKey {
    std::array<unsigned char, 32> bytes{};
};

// The key in `base64` (blanks around it allowed), or none when it is not a 32-byte key.
std::optional<PublicKey> read_public_key(const QString& base64);

// Where the signature of the installer at `installer` lies: its path with ".sig" appended.
QUrl signature_address(const QUrl& installer);

// A signature file is never larger than this.
inline constexpr qint64 MOST_SIGNATURE_BYTES = 4096;

// None when `signature_text` holds a valid signature of the whole of `file` by `key`,
// otherwise why not (a line for the "更新失败" box).
std::optional<QString> verify_detached_signature(const QString& file,
                                                 const QByteArray& signature_text,
                                                 const PublicKey& key);

}  // namespace vok::update
