#include "app/column_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace vok::app {

namespace {

constexpr int PROJECT_WIDTH = 200;
constexpr int REQUESTED_WIDTH = 450;  // editor and stage each

}  // namespace

ColumnWidths column_widths(int total) {
    total = std::max(0, total);
    ColumnWidths widths;
    widths.project = std::min(PROJECT_WIDTH, total);
    widths.editor = std::min(REQUESTED_WIDTH, total - widths.project);
    widths.stage = total - widths.project - widths.editor;
    if (widths.stage > REQUESTED_WIDTH) {
        const int surplus = widths.stage - REQUESTED_WIDTH;
        widths.editor += surplus / 2;
        widths.stage = REQUESTED_WIDTH + surplus - surplus / 2;
    }
    return widths;
}

ColumnLayout::ColumnLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ColumnLayout::~ColumnLayout() {
    for (QLayoutItem* item : columns_) delete item;
}

void ColumnLayout::set_columns(QWidget* project, QWidget* editor, QWidget* stage) {
    const std::array<QWidget*, 3> widgets{project, editor, stage};
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        addChildWidget(widgets[i]);
        delete columns_[i];
        columns_[i] = new QWidgetItem(widgets[i]);
    }
    invalidate();
}

void ColumnLayout::addItem(QLayoutItem* item) {
    // Columns come only through set_columns; anything else is not laid out.
    delete item;
}

QLayoutItem* ColumnLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? columns_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* ColumnLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    return std::exchange(columns_[static_cast<std::size_t>(index)], nullptr);
}

int ColumnLayout::count() const {
    return static_cast<int>(std::count_if(columns_.begin(), columns_.end(),
                                          [](QLayoutItem* item) { return item != nullptr; }));
}

QSize ColumnLayout::sizeHint() const { return {PROJECT_WIDTH + 2 * REQUESTED_WIDTH, 400}; }

QSize ColumnLayout::minimumSize() const { return {0, 0}; }

void ColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    auto [project, editor, stage] = columns_;
    if (!project || !editor || !stage) return;
    const bool all_shown = !project->isEmpty() && !editor->isEmpty();
    if (!all_shown) {
        // The stage-only view: the stage column alone fills the area.
        if (!stage->isEmpty()) stage->setGeometry(rect);
        return;
    }
    const ColumnWidths widths = column_widths(rect.width());
    int x = rect.x();
    project->setGeometry({x, rect.y(), widths.project, rect.height()});
    x += widths.project;
    editor->setGeometry({x, rect.y(), widths.editor, rect.height()});
    x += widths.editor;
    stage->setGeometry({x, rect.y(), widths.stage, rect.height()});
}

}  // namespace vok::app
