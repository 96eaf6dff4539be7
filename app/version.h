// The version the window shows, as Qt text.
#pragma once

#include <QString>

#include "vok/model.h"

namespace vok::app {

inline QString version_text() {
    return QString::fromUtf8(vok::VOK_VERSION.data(),
                             static_cast<qsizetype>(vok::VOK_VERSION.size()));
}

}  // namespace vok::app
