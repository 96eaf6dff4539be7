#include "run/ui_post.h"

#include <QCoreApplication>

namespace vok::run {

void post_to_ui(const QPointer<QObject>& target, std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Posted to the application, which outlives every window, so the post itself never races
    // with a window being destroyed; the window is looked at only on the interface thread.
    QMetaObject::invokeMethod(
        app,
        [target, work = std::move(work)] {
            if (target) work();
        },
        Qt::QueuedConnection);
}

}  // namespace vok::run
