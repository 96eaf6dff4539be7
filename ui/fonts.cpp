#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace vok::ui {

namespace {

const QStringList& families() {
    static const QStringList list = [] {
        // Where Consolas is missing, a monospace font that also has the Chinese characters comes
        // next, so that every line of code has the same height whatever script it holds.
        QStringList names{"Consolas", "Microsoft YaHei", "Noto Sans Mono CJK SC"};
        names << QFontDatabase::systemFont(QFontDatabase::FixedFont).family() << "DejaVu Sans Mono"
              << "Noto Sans CJK SC"
              << "Noto Color Emoji";
        names.removeAll(QString());
        names.removeDuplicates();
        return names;
    }();
    return list;
}

const QStringList& chinese_families() {
    static const QStringList list{"Microsoft YaHei", "Noto Sans CJK SC", "DejaVu Sans",
                                  "Noto Color Emoji"};
    return list;
}

QFont font_of(const QStringList& families, QFont::StyleHint hint, int points, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont ui_font(int points, bool bold) {
    return font_of(families(), QFont::Monospace, points, bold);
}

QFont chinese_font(int points, bool bold) {
    return font_of(chinese_families(), QFont::SansSerif, points, bold);
}

}  // namespace vok::ui
