#include "project/file_menu.h"

#include <QMenu>

#include "ui/palette.h"

namespace vok::project {

namespace palette = ui::palette;

FileMenu make_file_menu(bool pinned, QWidget* parent) {
    FileMenu made;
    made.menu = new QMenu(parent);
    made.menu->setObjectName("file_menu");
    made.menu->setAttribute(Qt::WA_DeleteOnClose);
    made.menu->setTearOffEnabled(false);
    using palette::css;
    made.menu->setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; }"
                                            "QMenu::item:selected { background: %3; color: %4; }")
                                 .arg(css(palette::BAR), css(palette::TEXT),
                                      css(palette::TREE_SELECTION), css(palette::WHITE)));
    made.rename = made.menu->addAction(QStringLiteral("✏️ 重命名"));
    made.remove = made.menu->addAction(QStringLiteral("🗑️ 删除"));
    made.pin =
        made.menu->addAction(pinned ? QStringLiteral("📌 取消置顶") : QStringLiteral("📌 置顶"));
    return made;
}

}  // namespace vok::project
