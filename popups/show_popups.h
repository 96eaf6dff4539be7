// Carrying out a run's popup entries once the run has ended: an "open" opens a window, a "die"
// closes the newest window this batch opened.
//
// A batch knows only the windows it opened itself, so a later run's "die" never reaches the
// popups of an earlier run, and a window the user already closed is not replaced by an older
// one. Interface thread only.
#pragma once

#include <QList>
#include <QPointer>
#include <vector>

#include "popups/popup_window.h"
#include "vok/stage.h"

namespace vok::popups {

class PopupBatch {
  public:
    // `owner` is the main window; it owns every window the batch opens.
    explicit PopupBatch(QWidget* owner) : owner_(owner) {}

    // Opens a window for the record, gives it the keyboard focus, and puts it on the list.
    PopupWindow* open_popup(const StagePopup& record);
    // Takes the newest window off the list and destroys it; nothing when the list is empty,
    // and nothing more when the user has closed that window already.
    void die_popup();

    // Every window the batch opened, in opening order; closed ones are null.
    const QList<QPointer<PopupWindow>>& opened() const { return opened_; }

  private:
    QWidget* owner_;
    QList<QPointer<PopupWindow>> open_;  // newest last
    QList<QPointer<PopupWindow>> opened_;
};

// Carries out the entries in order with one batch; returns the windows it opened.
QList<QPointer<PopupWindow>> _show_popups(QWidget* owner, const std::vector<StagePopup>& entries);

}  // namespace vok::popups
