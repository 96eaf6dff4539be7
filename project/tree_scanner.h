// Runs the project folder's scan on a worker thread and hands the rows to the interface thread.
// A newer scan supersedes an older one: the older is told to stop and its rows, should they
// still arrive, are dropped. Interface thread only, apart from the worker's own scan.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "project/project_scan.h"

namespace vok::project {

class TreeScanner : public QObject {
    Q_OBJECT
  public:
    explicit TreeScanner(QObject* parent = nullptr);
    // Stops the running scan and waits for its worker, which then only looks at its flag.
    ~TreeScanner() override;

    void start(const QString& root, const QSet<QString>& pinned);

  signals:
    // The rows of the latest scan.
    void scanned(const vok::project::ProjectScan& scan);

  private:
    void arrived(quint64 generation, const ProjectScan& scan);

    QThreadPool pool_;
    quint64 generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_current_;
};

}  // namespace vok::project
