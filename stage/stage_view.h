// The stage: a 480 × 360 unit space (origin at the centre, y growing upwards) stretched over the
// canvas, each axis by its own factor, with every visible object drawn as a button.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "stage/stage_model.h"
#include "vok/stage.h"

namespace vok::stage {

class StageButton;

class StageView : public QWidget {
    Q_OBJECT
  public:
    // A drawing shows at most this many objects, the topmost: more cannot be told apart on a
    // 480 × 360 stage, and each costs a button, so a program making buttons in a loop would
    // otherwise stall the window for minutes.
    static constexpr std::size_t MOST_DRAWN = 2000;

    explicit StageView(QWidget* parent = nullptr);

    // Redraws the stage from `scene`. Buttons are reused from the last drawing and only what
    // changed is changed, so redrawing an unchanged stage costs little. A canvas not yet laid
    // out keeps the scene and draws it once it has a size.
    void render_bots(const StageScene& scene);

    // Where a stage point lands on the canvas now.
    QPointF to_pixels(double x, double y) const;

    // The drawn buttons by object name; of two objects with one name, the later.
    const QHash<QString, StageButton*>& _bot_widgets() const { return bot_widgets_; }

  signals:
    // A picture could not be shown; the notice is for the output pane.
    void picture_failed(const QString& notice);
    // A drawing left out the `total - MOST_DRAWN` lowest of its `total` visible objects.
    void objects_left_out(qsizetype total);
    // A clickable object was pressed; `x` and `y` are where it stood when drawn.
    void bot_clicked(const QString& name, double x, double y);

  protected:
    // A new size places every object anew, so nothing stays at a stale spot.
    void resizeEvent(QResizeEvent* event) override;

  private:
    StageButton* button_at(std::size_t index);
    void draw_object(const vok::StageObject& object, const StageScene& scene, StageButton& button);
    void place(StageButton& button) const;
    void place_all();
    bool has_room() const;

    std::vector<StageButton*> buttons_;  // reused from drawing to drawing, in stacking order
    std::size_t shown_ = 0;              // how many of them the current drawing uses
    QHash<QString, StageButton*> bot_widgets_;
    std::optional<StageScene> waiting_;  // drawn once the canvas has room
};

}  // namespace vok::stage
