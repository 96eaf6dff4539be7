#include "project/pin_list.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>

#include "project/code_point_order.h"
#include "project/program_file.h"

namespace vok::project {

QString pin_entry(const QString& root, const QString& path) {
    return QDir::toNativeSeparators(QDir(root).relativeFilePath(path));
}

void PinList::_load_pinned() {
    entries_.clear();
    const auto read = read_program_file(file_);
    const auto* text = std::get_if<QString>(&read);
    if (!text) return;
    for (const QString& line : text->split('\n')) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty()) entries_.insert(entry);
    }
}

void PinList::_save_pinned() const {
    QStringList sorted(entries_.begin(), entries_.end());
    std::sort(sorted.begin(), sorted.end(), code_point_less);
    QString text;
    for (const QString& entry : sorted)
        text += entry + '\n';
    (void)write_program_file(file_, text);
}

}  // namespace vok::project
