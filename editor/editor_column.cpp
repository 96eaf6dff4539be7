#include "editor/editor_column.h"

#include <QLabel>
#include <QVBoxLayout>

#include "editor/code_editor.h"
#include "ui/output_pane.h"
#include "ui/palette.h"
#include "ui/style.h"

namespace vok::editor {

namespace palette = ui::palette;

EditorColumn::EditorColumn(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        ui::flat_label("   代码编辑器", palette::MUTED, palette::BAR, 9, false, this));
    editor_ = new CodeEditor(this);
    editor_->setObjectName("editor");
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(editor_, 1);
    column->addWidget(ui::flat_label("  📋 输出", palette::MUTED, palette::BAR, 9, false, this));
    output_ = new ui::OutputPane(this);
    output_->setObjectName("output");
    column->addWidget(output_);
    connect(editor_, &QPlainTextEdit::blockCountChanged, this, &EditorColumn::line_count_changed);
}

QString EditorColumn::code() const {
    return editor_->code();
}

void EditorColumn::set_code(const QString& text) {
    editor_->set_code(text);
    emit line_count_changed(editor_->blockCount());
}

void EditorColumn::set_program_folder(const QString& folder) {
    editor_->set_program_folder(folder);
}

}  // namespace vok::editor
