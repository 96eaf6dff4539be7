// Test folders for program files, made where the test trash is: under Qt's test data folder,
// on the same disk as the home trash, so that a file sent to the bin goes to the test trash
// and never to the user's own.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace vok::testing {

inline QString test_data_home() {
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(home);
    return home;
}

inline QString test_trash() {
    return QDir(test_data_home()).filePath("Trash");
}

class ProjectFolder {
  public:
    ProjectFolder() : dir_(QDir(test_data_home()).filePath("vok-project-XXXXXX")) {}

    QString path() const { return dir_.path(); }
    QString path(const QString& relative) const { return dir_.filePath(relative); }

    // Writes `bytes` to `relative`, making its folders.
    QString file(const QString& relative, const QByteArray& bytes = "/being/\n") const {
        const QString whole = path(relative);
        QDir().mkpath(QFileInfo(whole).absolutePath());
        QFile out(whole);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return {};
        return whole;
    }
    QString folder(const QString& relative) const {
        QDir().mkpath(path(relative));
        return path(relative);
    }

  private:
    QTemporaryDir dir_;
};

inline QByteArray contents(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

// The tree's rows top to bottom as if every folder were open, two spaces deeper per level.
inline QStringList tree_lines(const QTreeWidget& tree) {
    QStringList lines;
    std::vector<std::pair<QTreeWidgetItem*, int>> todo;
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        todo.emplace_back(tree.topLevelItem(i), 0);
    while (!todo.empty()) {
        auto [item, depth] = todo.back();
        todo.pop_back();
        lines << QString(depth * 2, ' ') + item->text(0);
        for (int i = item->childCount() - 1; i >= 0; --i)
            todo.emplace_back(item->child(i), depth + 1);
    }
    return lines;
}

inline QTreeWidgetItem* row_named(const QTreeWidget& tree, const QString& text) {
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace vok::testing
