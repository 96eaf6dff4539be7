#include "editor/suggest_popup.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/style.h"

namespace vok::editor {

namespace {

namespace palette = ui::palette;

constexpr int BORDER = 1;
constexpr int LIST_POINTS = 10;

QString list_style() {
    using palette::css;
    return QStringLiteral(
               "QListWidget { background: %1; color: %2; border: %3px solid %4;"
               " outline: none; }"
               "QListWidget::item { border: none; padding: 0px; }"
               "QListWidget::item:selected { background: %5; color: %6; }")
        .arg(css(palette::SUGGEST_LIST), css(palette::TEXT))
        .arg(BORDER)
        .arg(css(palette::SUGGEST_BORDER), css(palette::TREE_SELECTION), css(palette::WHITE));
}

}  // namespace

SuggestPopup::SuggestPopup(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      list_(new QListWidget(this)) {
    setObjectName("suggest");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    ui::paint_background(*this, palette::BAR);
    list_->setObjectName("suggest_list");
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFont(ui::ui_font(LIST_POINTS));
    list_->setStyleSheet(list_style());
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    const QFontMetrics metrics(list_->font());
    setFixedSize(WIDTH_CHARACTERS * metrics.horizontalAdvance(QLatin1Char('0')) + 2 * BORDER,
                 ROWS_SHOWN * metrics.height() + 2 * BORDER);
}

void SuggestPopup::set_rows(const QStringList& rows) {
    list_->clear();
    const int height = QFontMetrics(list_->font()).height();
    for (const QString& row : rows) {
        auto* item = new QListWidgetItem(row, list_);
        item->setSizeHint({0, height});
    }
}

int SuggestPopup::row_count() const {
    return list_->count();
}

int SuggestPopup::current_row() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? 0 : list_->row(selected.front());
}

void SuggestPopup::select_row(int row) {
    if (row < 0 || row >= list_->count()) return;
    list_->clearSelection();
    list_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list_->scrollToItem(list_->item(row));
}

bool SuggestPopup::eventFilter(QObject* watched, QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched != list_->viewport() || !press) return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QModelIndex under = list_->indexAt(mouse->position().toPoint());
    emit row_clicked(under.isValid() ? under.row() : -1);
    return true;
}

}  // namespace vok::editor
