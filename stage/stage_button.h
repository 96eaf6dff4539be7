// One object on the stage: a flat push button in the object's colour, with white bold text and
// an optional picture to the left of it. Painted by hand, so changing its look is a few field
// writes rather than a new widget or a style sheet.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace vok::stage {

struct ButtonLook {
    QString caption;
    QColor background;
    QColor pressed;   // the background while the button is held down
    QPixmap picture;  // null for none
    bool clickable = true;
};

class StageButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit StageButton(QWidget* canvas);

    // Changes only what differs from the current look.
    void set_look(const ButtonLook& look);
    const ButtonLook& look() const { return look_; }

    // The object this button shows, and where it stood when it was drawn.
    QString object_name;
    double stage_x = 0;
    double stage_y = 0;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ButtonLook look_;
};

}  // namespace vok::stage
