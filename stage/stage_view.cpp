#include "stage/stage_view.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "stage/pictures/picture_loader.h"
#include "stage/stage_button.h"
#include "stage/stage_colors.h"
#include "ui/palette.h"

namespace vok::stage {

namespace {

constexpr double STAGE_WIDTH = 480;
constexpr double STAGE_HEIGHT = 360;
constexpr int SMALLEST_CANVAS = 10;  // a canvas not yet laid out draws nothing

QString picture_notice(const QString& name, const QString& image, const QString& reason) {
    return QStringLiteral("[按钮 %1] 贴图加载失败，已回退为纯文字: %2\n  原因: %3")
        .arg(name, image, reason);
}

ButtonLook look_of(const vok::StageObject& object, bool botlight, const QPixmap& picture) {
    const QString background = _color_code_to_hex(object.color);
    return ButtonLook{QString::fromStdString(object.caption), QColor(background),
                      QColor(botlight ? _brighten(background) : background), picture,
                      object.clickable};
}

}  // namespace

StageView::StageView(QWidget* parent) : QWidget(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(ui::palette::STAGE));
    setPalette(palette);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

// On a 960 × 720 canvas the point (120, 90) lands at 480 + 120 · 2 = 720 across and 360 - 90 · 2 =
// 180 down; y is subtracted because pixels count downwards.
QPointF StageView::to_pixels(double x, double y) const {
    const int cx = width() / 2;
    const int cy = height() / 2;
    return {cx + x * (width() / STAGE_WIDTH), cy - y * (height() / STAGE_HEIGHT)};
}

// An index may be at most buttons_.size(), so that an appended button lands at that very index;
// render_bots() keeps to this by counting up from 0.
StageButton* StageView::button_at(std::size_t index) {
    if (index < buttons_.size()) return buttons_[index];
    auto* button = new StageButton(this);
    // Connected once, when the button is made. The handler reads the button's fields at the click,
    // so a reused button reports the object it shows now.
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        emit bot_clicked(button->object_name, button->stage_x, button->stage_y);
    });
    buttons_.push_back(button);
    return button;
}

void StageView::place(StageButton& button) const {
    const QPointF centre = to_pixels(button.stage_x, button.stage_y);
    const QSize size = button.size();
    button.move(static_cast<int>(std::lround(centre.x() - size.width() / 2.0)),
                static_cast<int>(std::lround(centre.y() - size.height() / 2.0)));
}

bool StageView::has_room() const {
    return width() >= SMALLEST_CANVAS && height() >= SMALLEST_CANVAS;
}

void StageView::render_bots(const StageScene& scene) {
    bot_widgets_.clear();
    waiting_.reset();
    std::size_t used = 0;
    if (!has_room()) {
        waiting_ = scene;
    } else {
        const auto visible = static_cast<std::size_t>(std::count_if(
            scene.objects.begin(), scene.objects.end(), [](const auto& o) { return !o.hidden; }));
        std::size_t to_skip = visible > MOST_DRAWN ? visible - MOST_DRAWN : 0;
        if (to_skip > 0) emit objects_left_out(static_cast<qsizetype>(visible));
        for (const vok::StageObject& object : scene.objects) {
            if (object.hidden) continue;
            if (to_skip > 0) {
                --to_skip;
                continue;
            }
            draw_object(object, scene, *button_at(used++));
        }
    }
    for (std::size_t i = used; i < shown_; ++i)
        buttons_[i]->setVisible(false);
    shown_ = used;
}

void StageView::draw_object(const vok::StageObject& object, const StageScene& scene,
                            StageButton& button) {
    const QString name = QString::fromStdString(object.name);
    QPixmap picture;
    if (object.image) {
        const QString image = QString::fromStdString(*object.image);
        PictureResult loaded = _load_button_image(image, scene.picture_folder);
        if (loaded.ok()) {
            picture = loaded.picture;
        } else {
            emit picture_failed(picture_notice(name, image, loaded.error));
        }
    }
    button.object_name = name;
    button.stage_x = object.x;
    button.stage_y = object.y;
    button.set_look(look_of(object, scene.botlight, picture));
    place(button);
    button.setVisible(true);
    bot_widgets_.insert(name, &button);
}

void StageView::place_all() {
    for (std::size_t i = 0; i < shown_; ++i)
        place(*buttons_[i]);
}

void StageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (waiting_ && has_room()) {
        const StageScene scene = std::move(*waiting_);
        render_bots(scene);
    } else {
        place_all();
    }
}

}  // namespace vok::stage
