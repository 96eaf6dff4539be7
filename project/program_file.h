// Reading a program file: UTF-8, a byte-order mark dropped, every line end made a line feed.
#pragma once

#include <QString>
#include <variant>

namespace vok::project {

struct ReadFailure {
    QString message;
};

std::variant<QString, ReadFailure> read_program_file(const QString& path);

}  // namespace vok::project
