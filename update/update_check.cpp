#include "update/update_check.h"

#include <QTimer>

#include "update/messages.h"
#include "update/transport.h"

namespace vok::update {

void fetch_update_document(Transport& transport, const QString& address, QObject* context,
                           Checked done) {
    if (auto refusal = refused_address(address, messages::NOT_HTTPS)) {
        QTimer::singleShot(0, context, [done = std::move(done), why = *refusal] { done(why); });
        return;
    }
    transport.fetch(QUrl(address), Purpose::check, MOST_DOCUMENT_BYTES, context,
                    [done = std::move(done)](std::variant<QByteArray, QString> fetched) {
                        if (auto* error = std::get_if<QString>(&fetched)) return done(*error);
                        std::visit([&](auto&& read) { done(std::move(read)); },
                                   read_update_document(std::get<QByteArray>(fetched)));
                    });
}

}  // namespace vok::update
