#include "update/settings.h"

#include <QtGlobal>

namespace vok::update {

namespace {

QString setting(const char* name, const char* built_in) {
    if (qEnvironmentVariableIsSet(name)) return qEnvironmentVariable(name).trimmed();
    return QString::fromUtf8(built_in).trimmed();
}

}  // namespace

UpdateSettings settings_from_environment() {
    return {setting("VOK_UPDATE_URL", VOK_UPDATE_URL),
            setting("VOK_UPDATE_PUBKEY", VOK_UPDATE_PUBKEY)};
}

}  // namespace vok::update
