// How background threads reach the interface thread: by posting work to its event queue, which
// runs posted work in posting order.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace vok::run {

// Runs `work` on the interface thread after everything posted before it. Dropped when `target`
// is gone by then (a closed window), or when there is no application any more. Make `target`'s
// QPointer on the interface thread; copies of it may travel to any thread.
void post_to_ui(const QPointer<QObject>& target, std::function<void()> work);

}  // namespace vok::run
