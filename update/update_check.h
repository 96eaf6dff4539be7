// Asking the update endpoint for version.json. An address other than https:// is never asked:
// it fails as an unreachable server would.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <variant>

#include "update/update_document.h"

namespace vok::update {

class Transport;

// A version.json larger than this is no update document.
inline constexpr qint64 MOST_DOCUMENT_BYTES = qint64{1} << 20;

using Checked = std::function<void(std::variant<UpdateDocument, QString> document_or_error)>;

// Fetches and reads the document at `address`. `done` gets it, or the failure's text; it runs
// once on the interface thread after this call returns, and not at all once `context` is gone.
void fetch_update_document(Transport& transport, const QString& address, QObject* context,
                           Checked done);

}  // namespace vok::update
