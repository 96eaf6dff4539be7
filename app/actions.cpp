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
    a.stop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
    a.stop->setShortcutContext(Qt::WindowShortcut);
    a.stop->setVisible(false);
    window.addAction(a.stop);
    a.save = action(window, "💾 保存");
    a.open = action(window, "📂 打开");
    a.check_update = action(window, "🔄 检查更新");
    a.changelog = action(window, "📜 更新日志");
    a.quick_exit = action(window, "✖ 退出 (Esc)");
    a.quick_exit->setShortcut(QKeySequence(Qt::Key_Escape));
    a.quick_exit->setShortcutContext(Qt::WindowShortcut);
    a.quick_exit->setEnabled(false);
    window.addAction(a.quick_exit);
    return a;
}

}  // namespace vok::app
