// Orders texts by their characters' code points, as the pin list and the project tree are
// sorted. Qt's own comparison goes by UTF-16 units, which puts emoji (and every character past
// U+FFFF) before fullwidth signs such as "（".
#pragma once

#include <QList>
#include <QString>

namespace vok::project {

using CodePoints = QList<uint>;

inline CodePoints code_points(const QString& text) {
    return text.toUcs4();
}

inline bool code_point_less(const QString& a, const QString& b) {
    return code_points(a) < code_points(b);
}

}  // namespace vok::project
