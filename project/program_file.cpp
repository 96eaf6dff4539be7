#include "project/program_file.h"

#include <QFile>
#include <QStringDecoder>

namespace vok::project {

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

}  // namespace vok::project
