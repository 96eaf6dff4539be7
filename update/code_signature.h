// Installers checked by the platform's own code signature (Windows: Authenticode, through
// WinVerifyTrust). Any signature that chains to a root the machine trusts, is not revoked and
// covers the whole file passes; which publisher signed it is not asked, since the address it
// came from was given by the update endpoint over HTTPS.
#pragma once

#include <QString>
#include <optional>

namespace vok::update {

// None when `file` carries a valid code signature, otherwise why not (a line for the
// "更新失败" box). May take a while (the revocation check goes to the network): call it off
// the interface thread.
std::optional<QString> verify_code_signature(const QString& file);

}  // namespace vok::update
