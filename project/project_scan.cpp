#include "project/project_scan.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "project/code_point_order.h"

namespace vok::project {

namespace {

// How many entries of one folder are read between looks at the cancel flag.
constexpr int ENTRIES_PER_LOOK = 256;

struct Entry {
    QString name;
    CodePoints key;  // the lower-cased name
    bool link = false;
};

struct Listing {
    std::vector<Entry> folders;
    std::vector<Entry> files;
};

// A folder still to read, or (when `leaving`) the end of one whose rows are all read.
struct Step {
    QString path;
    QString canonical;
    QString entry_prefix;  // its path relative to the root, for pin entries
    int row = -1;
    int depth = 0;
    bool leaving = false;
};

void sort_by_key(std::vector<Entry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key) return a.key < b.key;
        return code_point_less(a.name, b.name);  // names that differ only in case
    });
}

Listing list_folder(const QString& path, const std::atomic<bool>& cancelled) {
    Listing listing;
    QDirIterator entries(path,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (int read = 0; entries.hasNext(); ++read) {
        if (read % ENTRIES_PER_LOOK == 0 && cancelled.load(std::memory_order_relaxed)) break;
        entries.next();
        const QFileInfo info = entries.fileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            if (is_listed_folder_name(name))
                listing.folders.push_back(
                    {name, code_points(name.toLower()), info.isSymLink() || info.isJunction()});
        } else if (info.isFile() && is_program_file_name(name)) {
            listing.files.push_back({name, code_points(name.toLower()), false});
        }
    }
    sort_by_key(listing.folders);
    sort_by_key(listing.files);
    return listing;
}

QString child_path(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

class Walk {
  public:
    Walk(const QSet<QString>& pinned, const std::atomic<bool>& cancelled)
        : pinned_(pinned), cancelled_(cancelled) {}

    ProjectScan run(const QString& root) {
        ProjectScan scan;
        const QFileInfo info(root);
        scan.root_found = !root.isEmpty() && info.isDir();
        if (!scan.root_found) return scan;
        steps_.push_back({root, info.canonicalFilePath(), QString(), -1, 0, false});
        while (!steps_.empty()) {
            if (cancelled_.load(std::memory_order_relaxed)) {
                scan.cancelled = true;
                break;
            }
            Step step = std::move(steps_.back());
            steps_.pop_back();
            if (step.leaving) {
                inside_.remove(step.canonical);
                continue;
            }
            read(step, scan.rows);
        }
        return scan;
    }

  private:
    void read(const Step& step, std::vector<ScanRow>& rows) {
        inside_.insert(step.canonical);
        steps_.push_back({QString(), step.canonical, QString(), -1, 0, true});
        const Listing listing = list_folder(step.path, cancelled_);
        std::vector<Step> below;
        for (const Entry& folder : listing.folders) {
            const QString path = child_path(step.path, folder.name);
            const QString canonical = folder.link ? QFileInfo(path).canonicalFilePath()
                                                  : child_path(step.canonical, folder.name);
            if (canonical.isEmpty() || inside_.contains(canonical)) continue;  // leads back up
            rows.push_back({step.row, RowKind::folder, folder.name, path});
            if (step.depth + 1 < MOST_FOLDER_DEPTH)
                below.push_back({path, canonical,
                                 step.entry_prefix + folder.name + QDir::separator(),
                                 static_cast<int>(rows.size()) - 1, step.depth + 1, false});
        }
        std::vector<ScanRow> others;
        for (const Entry& file : listing.files) {
            ScanRow row{step.row, RowKind::file, file.name, child_path(step.path, file.name)};
            if (pinned_.contains(step.entry_prefix + file.name)) {
                row.kind = RowKind::pinned_file;
                rows.push_back(std::move(row));
            } else {
                others.push_back(std::move(row));
            }
        }
        std::move(others.begin(), others.end(), std::back_inserter(rows));
        // Read next in the order shown; their rows are already placed, so the order only keeps
        // the walk easy to follow.
        std::move(below.rbegin(), below.rend(), std::back_inserter(steps_));
    }

    const QSet<QString>& pinned_;
    const std::atomic<bool>& cancelled_;
    std::vector<Step> steps_;
    QSet<QString> inside_;  // canonical paths of the folders the walk is inside
};

}  // namespace

bool is_program_file_name(const QString& name) {
    return name.toLower().endsWith(QStringLiteral(".okv"));
}

bool is_listed_folder_name(const QString& name) {
    static const QSet<QString> left_out{QStringLiteral("__pycache__"), QStringLiteral("打包输出"),
                                        QStringLiteral("build"), QStringLiteral("dist")};
    return !name.startsWith('.') && !left_out.contains(name);
}

ProjectScan scan_project(const QString& root, const QSet<QString>& pinned,
                         const std::atomic<bool>& cancelled) {
    return Walk(pinned, cancelled).run(root);
}

}  // namespace vok::project
