// Reading and writing a program file. Read: UTF-8, a byte-order mark dropped, every line end
// made a line feed. Written: UTF-8 without a mark, each line feed as the platform's line end,
// through a temporary file that replaces the old one only once it is complete, so a failed save
// never leaves a half-written program behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace vok::project {

struct ReadFailure {
    QString message;
};

struct WriteFailure {
    QString message;
};

std::variant<QString, ReadFailure> read_program_file(const QString& path);

// The file's bytes for the editor's `text` (lines joined by line feeds).
QByteArray program_file_bytes(const QString& text);

// Replaces the file at `path` with `text`; the old file stays as it was when this fails.
std::optional<WriteFailure> write_program_file(const QString& path, const QString& text);

// Replaces the file at `path` with `bytes` in one step, or not at all.
std::optional<WriteFailure> replace_file(const QString& path, const QByteArray& bytes);

}  // namespace vok::project
