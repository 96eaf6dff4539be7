// Nothing unverified is started. On Windows a downloaded installer must carry a valid code
// signature; elsewhere a detached Ed25519 signature by the configured key, fetched from beside
// the installer. Reading a large installer or asking Windows about its certificates takes a
// while, so the check itself runs on a worker and reports back to the interface thread.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "update/settings.h"

namespace vok::update {

class Transport;

// Why no installer could be trusted at all (no key, or a key that is none), or none. Asked
// before downloading, so nothing is fetched that could never be started.
std::optional<QString> trust_unavailable(const UpdateSettings& settings);

using Trusted = std::function<void(std::optional<QString> refusal)>;

// Checks the installer `file` downloaded from `address`. `done` gets none when it may be
// started, otherwise the detail for the "更新失败" box; it runs once on the interface thread,
// and not at all once `context` is gone.
void check_installer(const QString& file, const QUrl& address, const UpdateSettings& settings,
                     Transport& transport, QObject* context, Trusted done);

}  // namespace vok::update
