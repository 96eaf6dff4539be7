// Where updates come from and whom they must be signed by. Both settings are built in with
// CMake (VOK_UPDATE_URL, VOK_UPDATE_PUBKEY) and can be overridden by environment variables of
// the same names; a variable that is set, even to the empty text, wins over the built-in value.
// There is no configuration file.
#pragma once

#include <QString>

namespace vok::update {

struct UpdateSettings {
    // The address of version.json; only https:// addresses are ever asked.
    QString update_url;
    // The base64 text of the 32-byte Ed25519 public key installers are signed with; empty for
    // none, in which case no downloaded installer is started (outside Windows, which checks
    // the platform's code signature instead).
    QString public_key;
};

// The built-in settings with the environment's overrides.
UpdateSettings settings_from_environment();

}  // namespace vok::update
