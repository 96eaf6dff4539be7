#include "popups/show_popups.h"

namespace vok::popups {

PopupWindow* PopupBatch::open_popup(const StagePopup& record) {
    auto* window = new PopupWindow(record, owner_);
    // A window just shown is already the topmost; it still has to ask for the focus.
    window->show();
    window->activateWindow();
    open_ << window;
    opened_ << window;
    return window;
}

void PopupBatch::die_popup() {
    if (open_.isEmpty()) return;
    // Null when the user closed it: then that die has nothing left to do.
    QPointer<PopupWindow> newest = open_.takeLast();
    delete newest.data();
}

QList<QPointer<PopupWindow>> _show_popups(QWidget* owner, const std::vector<StagePopup>& entries) {
    PopupBatch batch(owner);
    for (const StagePopup& entry : entries) {
        if (entry.open)
            batch.open_popup(entry);
        else
            batch.die_popup();
    }
    return batch.opened();
}

}  // namespace vok::popups
