// The update endpoint's answer, version.json: a UTF-8 JSON object of which three members are
// read (all others are ignored). A member that is a JSON number or true/false is taken in its
// JSON text form (1.10 reads as "1.1"); null, an array or an object counts as absent.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace vok::update {

struct UpdateDocument {
    std::optional<QString> version;    // the newest version
    std::optional<QString> changelog;  // change notes, plain text with line breaks
    std::optional<QString> setup_url;  // where the installer is downloaded from

    // "0" when absent, for comparing.
    QString compared_version() const;
    // "?" when absent, for showing.
    QString shown_version() const;
};

// The document in `body`, or why it is not one (a text to show after "无法连接更新服务器：").
std::variant<UpdateDocument, QString> read_update_document(const QByteArray& body);

}  // namespace vok::update
