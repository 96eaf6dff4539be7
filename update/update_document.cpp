#include "update/update_document.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>

#include "update/messages.h"

namespace vok::update {

namespace {

using nlohmann::json;

std::optional<QString> member_text(const json& document, const char* name) {
    const auto found = document.find(name);
    if (found == document.end()) return std::nullopt;
    if (found->is_string()) return QString::fromStdString(found->get<std::string>());
    // Numbers and true/false in their JSON text. Arrays and objects are no text a version,
    // a note or an address could be (and writing out a deeply nested one would recurse).
    if (found->is_primitive() && !found->is_null()) return QString::fromStdString(found->dump());
    return std::nullopt;
}

bool is_utf8(const QByteArray& body) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);  // decoded only when taken as text
    return !decoder.hasError();
}

}  // namespace

QString UpdateDocument::compared_version() const {
    return version.value_or(QStringLiteral("0"));
}

QString UpdateDocument::shown_version() const {
    return version.value_or(messages::UNKNOWN_VERSION);
}

std::variant<UpdateDocument, QString> read_update_document(const QByteArray& body) {
    if (!is_utf8(body)) return messages::NOT_UTF8;
    const json document = json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded()) return messages::NOT_JSON;
    if (!document.is_object()) return messages::NOT_OBJECT;
    return UpdateDocument{member_text(document, "version"), member_text(document, "changelog"),
                          member_text(document, "setup_url")};
}

}  // namespace vok::update
