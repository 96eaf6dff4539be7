#include "stage/stage_colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vok::stage {

QString _color_code_to_hex(int code) {
    static constexpr std::array<const char*, 8> BY_CODE{"#3a3a3a", "#d84040", "#0e7a30", "#c9a227",
                                                        "#2a5db0", "#8e44ad", "#1f8a8a", "#5a5a5a"};
    if (code < 30 || code > 37) code = 32;
    return QString::fromLatin1(BY_CODE[static_cast<std::size_t>(code - 30)]);
}

QString _brighten(const QString& hex, double factor) {
    QString out = "#";
    for (int channel = 0; channel < 3; ++channel) {
        bool ok = false;
        const int c = hex.mid(1 + 2 * channel, 2).toInt(&ok, 16);
        if (!ok) return hex;
        // With factor 0.25, "2a" is 42: 42 + 213 × 0.25 = 95.25, so 95, written "5f".
        const int lit = std::min(255, static_cast<int>(std::floor(c + (255 - c) * factor)));
        out += QString::number(lit, 16).rightJustified(2, '0');
    }
    return out;
}

}  // namespace vok::stage
