// One popup window of a program: its lines, its two-state label and its buttons on a dark body.
//
// The window is top-level but owned by the main window, so it stays above it and goes with it.
// It keeps the size the program asked for even when its content needs more room (the content
// is cut, not the window grown), and its close box destroys it. No button closes it: a button
// only shows its message.
#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

#include "vok/stage.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vok::popups {

// The size of a window whose record names none.
inline constexpr int DEFAULT_WIDTH = 240;
inline constexpr int DEFAULT_HEIGHT = 300;
// Larger sizes are cut to this: a window of millions of pixels would only exhaust memory.
inline constexpr int LARGEST_SIDE = 4096;

// The window's size for a record: its width and height, the defaults where it names none.
QSize popup_size(const StagePopup& record);

class PopupWindow : public QWidget {
    Q_OBJECT
  public:
    // `owner` is the main window; it also owns the message boxes the buttons open.
    PopupWindow(const StagePopup& record, QWidget* owner);

    // What "切换" does: switches the two-state label between its two texts.
    void toggle_state();

    QList<QLabel*> line_labels() const { return lines_; }
    QLabel* toggle_label() const { return toggle_label_; }         // null without a toggle
    QPushButton* toggle_button() const { return toggle_button_; }  // null without a toggle
    QList<QPushButton*> row_buttons() const { return buttons_; }

  private:
    void add_lines(const StagePopup& record);
    void add_toggle(const PopupToggle& toggle);
    void add_button_row(const StagePopup& record);
    // A row button's press: its click message, shown in a message box over the main window.
    void on_click(const QString& message);

    QWidget* body_ = nullptr;
    QVBoxLayout* body_layout_ = nullptr;  // no spacing of its own: each element brings its own
    QList<QLabel*> lines_;
    QLabel* toggle_label_ = nullptr;
    QPushButton* toggle_button_ = nullptr;
    QList<QPushButton*> buttons_;
    QString toggle_texts_[2];
    bool toggle_second_ = false;
};

}  // namespace vok::popups
