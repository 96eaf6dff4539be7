// Reading the project folder into the rows of the project tree, as plain data, off the interface
// thread. Within every folder the rows are its subfolders, then its pinned program files, then
// the others, each group by lower-cased name. The walk keeps its own list of folders still to
// read instead of recursing, so a deep tree never runs out of stack; it skips a folder link
// that leads back into a folder it is already inside, and stops going down at
// MOST_FOLDER_DEPTH, below which the tree view itself would take too long to build and tear down.
#pragma once

#include <QSet>
#include <QString>
#include <atomic>
#include <vector>

namespace vok::project {

inline constexpr int MOST_FOLDER_DEPTH = 1000;

enum class RowKind { folder, pinned_file, file };

struct ScanRow {
    int parent = -1;  // index of the folder row it sits in; -1 at the top
    RowKind kind = RowKind::file;
    QString name;
    QString path;  // the entry's full path
};

struct ProjectScan {
    bool root_found = false;
    bool cancelled = false;
    // Every row comes after its folder's row, and rows of one folder in the order shown.
    std::vector<ScanRow> rows;
};

// Names the tree lists: program files end in ".okv" in any letter case; folders are left out
// when their name begins with a dot or is one of the build and cache folders.
bool is_program_file_name(const QString& name);
bool is_listed_folder_name(const QString& name);

// Reads `root` and everything below it; `pinned` holds pin entries (see pin_entry). Ends early,
// marked cancelled, once `cancelled` is set.
ProjectScan scan_project(const QString& root, const QSet<QString>& pinned,
                         const std::atomic<bool>& cancelled);

}  // namespace vok::project
