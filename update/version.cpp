#include "update/version.h"

#include <QStringList>
#include <optional>

#include "vok/model.h"

namespace vok::update {

namespace {

// A piece as a whole number, or none when it does not read as one.
std::optional<VersionPiece> read_piece(const QString& piece) {
    const QList<uint> chars = piece.trimmed().toUcs4();
    qsizetype at = 0;
    VersionPiece number;
    if (at < chars.size() && (chars[at] == U'+' || chars[at] == U'-')) {
        number.negative = chars[at] == U'-';
        ++at;
    }
    if (at == chars.size()) return std::nullopt;
    for (; at < chars.size(); ++at) {
        if (!QChar::isDigit(chars[at])) return std::nullopt;
        const int digit = QChar::digitValue(chars[at]);
        if (digit != 0 || !number.digits.isEmpty()) number.digits += QChar(u'0' + digit);
    }
    if (number.digits.isEmpty()) number.negative = false;  // -0 is 0
    return number;
}

// Same-signed magnitudes: more digits is more, then the first differing digit decides.
std::strong_ordering compare_magnitudes(const QString& a, const QString& b) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    const int order = a.compare(b);
    return order <=> 0;
}

}  // namespace

std::strong_ordering operator<=>(const VersionPiece& a, const VersionPiece& b) {
    if (a.negative != b.negative)
        return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const std::strong_ordering magnitude = compare_magnitudes(a.digits, b.digits);
    return a.negative ? 0 <=> magnitude : magnitude;
}

VersionTuple _version_tuple(const QString& version) {
    VersionTuple tuple;
    for (const QString& piece : version.split(u'.'))
        tuple.push_back(read_piece(piece).value_or(VersionPiece{}));
    return tuple;
}

bool is_newer(const QString& offered, const QString& running) {
    return _version_tuple(offered) > _version_tuple(running);
}

QString running_version() {
    return QString::fromUtf8(VOK_VERSION.data(), static_cast<qsizetype>(VOK_VERSION.size()));
}

}  // namespace vok::update
