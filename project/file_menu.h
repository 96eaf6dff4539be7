// The menu a right click on a program file opens: rename, delete, and pin or unpin.
#pragma once

class QAction;
class QMenu;
class QWidget;

namespace vok::project {

struct FileMenu {
    QMenu* menu = nullptr;
    QAction* rename = nullptr;
    QAction* remove = nullptr;
    QAction* pin = nullptr;  // "📌 取消置顶" for a pinned file, else "📌 置顶"
};

// A menu in the workbench's dark colours, deleted once it closes.
FileMenu make_file_menu(bool pinned, QWidget* parent);

}  // namespace vok::project
