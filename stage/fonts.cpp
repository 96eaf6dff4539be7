#include "stage/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vok::stage {

namespace {

const QStringList& families() {
    static const QStringList list = [] {
        QStringList names{"Consolas", "Microsoft YaHei"};
        const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
        if (!fixed.isEmpty() && !names.contains(fixed)) names << fixed;
        names << "DejaVu Sans Mono" << "Noto Sans Mono CJK SC" << "Noto Sans CJK SC"
              << "Noto Color Emoji";
        names.removeDuplicates();
        return names;
    }();
    return list;
}

}  // namespace

QFont ui_font(int points, bool bold) {
    QFont font;
    font.setFamilies(families());
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

}  // namespace vok::stage
