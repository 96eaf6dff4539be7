#include "project/program_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace vok::project {

namespace {

#ifdef Q_OS_WIN
constexpr char LINE_END[] = "\r\n";
#else
constexpr char LINE_END[] = "\n";
#endif

}  // namespace

std::variant<QString, ReadFailure> read_program_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ReadFailure{file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return ReadFailure{file.errorString()};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return ReadFailure{QStringLiteral("文件不是有效的 UTF-8 文本")};
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

QByteArray program_file_bytes(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (qstrcmp(LINE_END, "\n") != 0) bytes.replace('\n', LINE_END);
    return bytes;
}

std::optional<WriteFailure> write_program_file(const QString& path, const QString& text) {
    return replace_file(path, program_file_bytes(text));
}

std::optional<WriteFailure> replace_file(const QString& path, const QByteArray& bytes) {
    // Unbuffered, so that a write the disk takes only in part is seen here: through Qt's own
    // buffer, the rest is dropped without an error and the shortened file is committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteFailure{file.errorString()};
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return WriteFailure{reason};
        }
        done += wrote;
    }
    if (!file.commit()) return WriteFailure{file.errorString()};
    return std::nullopt;
}

}  // namespace vok::project
