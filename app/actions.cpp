#include "app/actions.h"

#include <QAction>
#include <QWidget>

namespace vok::app {

namespace {

QAction* action(QWidget& window, const QString& text, const QString& tooltip = {}) {
    auto* made = new QAction(text, &window);
    if (!tooltip.isEmpty()) made->setToolTip(tooltip);
    return made;
}

// A shortcut that works wherever the keyboard focus is in the window.
void window_shortcut(QWidget& window, QAction* action, const QKeySequence& keys) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
}

}  // namespace

Actions make_actions(QWidget& window, QWidget& editor) {
    Actions a;
    a.quick_run = action(window, "🎬 一键运行");
    a.run = action(window, "▶ 运行", "运行程序 (Ctrl+Enter)");
    // Ctrl+Enter runs only from the editor, as the editor's own key.
    a.run->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    a.run->setShortcutContext(Qt::WidgetShortcut);
    editor.addAction(a.run);
    a.stop = action(window, "■ 停止", "停止正在运行的程序 (Ctrl+.)");
    window_shortcut(window, a.stop, QKeySequence(Qt::CTRL | Qt::Key_Period));
    a.stop->setVisible(false);
    a.save = action(window, "💾 保存", "保存 (Ctrl+S)");
    window_shortcut(window, a.save, QKeySequence(Qt::CTRL | Qt::Key_S));
    a.save_as = action(window, "另存为", "另存为 (Ctrl+Shift+S)");
    window_shortcut(window, a.save_as, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    a.open = action(window, "📂 打开", "打开 (Ctrl+O)");
    window_shortcut(window, a.open, QKeySequence(Qt::CTRL | Qt::Key_O));
    a.check_update = action(window, "🔄 检查更新");
    a.changelog = action(window, "📜 更新日志");
    a.quick_exit = action(window, "✖ 退出 (Esc)");
    window_shortcut(window, a.quick_exit, QKeySequence(Qt::Key_Escape));
    a.quick_exit->setEnabled(false);
    return a;
}

}  // namespace vok::app
