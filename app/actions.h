// The workbench's commands, one QAction each: its text, shortcut, tooltip and enabled state
// live here once, and the toolbar's buttons show them.
#pragma once

class QAction;
class QWidget;

namespace vok::app {

struct Actions {
    QAction* quick_run = nullptr;     // 🎬 一键运行
    QAction* run = nullptr;           // ▶ 运行, Ctrl+Return in the editor
    QAction* stop = nullptr;          // ■ 停止, Ctrl+.; shown only while a program runs
    QAction* save = nullptr;          // 💾 保存, Ctrl+S
    QAction* save_as = nullptr;       // Ctrl+Shift+S; no button
    QAction* open = nullptr;          // 📂 打开, Ctrl+O
    QAction* check_update = nullptr;  // 🔄 检查更新
    QAction* changelog = nullptr;     // 📜 更新日志
    QAction* quick_exit = nullptr;    // ✖ 退出 (Esc), only in the stage-only view
};

// Made as children of `window`, which takes their window-wide shortcuts; the run action's
// shortcut belongs to `editor`.
Actions make_actions(QWidget& window, QWidget& editor);

}  // namespace vok::app
