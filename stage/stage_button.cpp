#include "stage/stage_button.h"

#include <QPainter>

#include "ui/fonts.h"

namespace vok::stage {

namespace {

constexpr int PAD_X = 7;  // text to the button's side edges
constexpr int PAD_Y = 4;  // content to the top and bottom edges
const QColor TEXT_COLOR("white");
const QColor GREYED_TEXT("#a3a3a3");  // an item's text: drawn, but not pressable

const QFont& button_font() {
    static const QFont font = ui::ui_font(9, true);
    return font;
}

bool same_picture(const QPixmap& a, const QPixmap& b) {
    return a.cacheKey() == b.cacheKey();
}

}  // namespace

StageButton::StageButton(QWidget* canvas) : QAbstractButton(canvas) {
    setFont(button_font());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void StageButton::set_look(const ButtonLook& look) {
    const bool size_changes = look.caption != look_.caption ||
                              look.picture.isNull() != look_.picture.isNull() ||
                              !same_picture(look.picture, look_.picture);
    const bool paint_changes = size_changes || look.background != look_.background ||
                               look.pressed != look_.pressed || look.clickable != look_.clickable;
    if (look.clickable != isEnabled()) {
        setEnabled(look.clickable);
        setCursor(look.clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // Stored before resize, because sizeHint measures look_.
    look_ = look;
    if (size_changes) resize(sizeHint());
    if (paint_changes) update();
}

// A caption 40 wide and 15 high beside a 48 × 48 picture gives 40 + 48 + 14 = 102 by 48 + 8 = 56.
QSize StageButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(look_.caption);
    int height = metrics.height();
    if (!look_.picture.isNull()) {
        const QSize picture = look_.picture.deviceIndependentSize().toSize();
        width += picture.width();
        height = std::max(height, picture.height());
    }
    return {width + 2 * PAD_X, height + 2 * PAD_Y};
}

void StageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), isDown() ? look_.pressed : look_.background);
    QRect content = rect().adjusted(PAD_X, PAD_Y, -PAD_X, -PAD_Y);
    if (!look_.picture.isNull()) {
        const QSize picture = look_.picture.deviceIndependentSize().toSize();
        const QPoint at(content.left(), content.top() + (content.height() - picture.height()) / 2);
        painter.drawPixmap(at, look_.picture);
        content.setLeft(content.left() + picture.width());
    }
    painter.setPen(isEnabled() ? TEXT_COLOR : GREYED_TEXT);
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, look_.caption);
}

}  // namespace vok::stage
