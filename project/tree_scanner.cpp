#include "project/tree_scanner.h"

namespace vok::project {

TreeScanner::TreeScanner(QObject* parent) : QObject(parent) {
    // One at a time: a superseded scan ends quickly once told to, and the next one waits for
    // it instead of reading the disk beside it.
    pool_.setMaxThreadCount(1);
}

TreeScanner::~TreeScanner() {
    if (cancel_current_) cancel_current_->store(true);
    pool_.clear();
    pool_.waitForDone();
}

void TreeScanner::start(const QString& root, const QSet<QString>& pinned) {
    if (cancel_current_) cancel_current_->store(true);
    pool_.clear();  // a scan that has not begun yet need not begin at all
    cancel_current_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++generation_;
    pool_.start([this, root, pinned, generation, cancel = cancel_current_] {
        ProjectScan scan = scan_project(root, pinned, *cancel);
        if (scan.cancelled) return;
        // The destructor waits for this worker, so the scanner is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, generation, scan = std::move(scan)] { arrived(generation, scan); },
            Qt::QueuedConnection);
    });
}

void TreeScanner::arrived(quint64 generation, const ProjectScan& scan) {
    if (generation != generation_) return;
    emit scanned(scan);
}

}  // namespace vok::project
