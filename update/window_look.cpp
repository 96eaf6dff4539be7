#include "update/window_look.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/fonts.h"
#include "ui/style.h"

namespace vok::update::look {

using ui::palette::css;

namespace {
constexpr int INNER_HORIZONTAL = 12;
constexpr int INNER_VERTICAL = 8;
constexpr int DOCUMENT_MARGIN = 4;
}  // namespace

QVBoxLayout* dark_window(QDialog& dialog, const QString& title, int width, int height) {
    dialog.setWindowTitle(title);
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setWindowModality(Qt::ApplicationModal);
    ui::paint_background(dialog, ui::palette::WINDOW);
    dialog.resize(width, height);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel* label(const QString& text, QRgb colour, const QFont& font, QWidget* parent) {
    auto* made = new QLabel(text, parent);
    made->setFont(font);
    made->setAlignment(Qt::AlignCenter);
    // Some labels show what the update server sent: never as markup, and never wider than the
    // window (a long text is cut at its edges instead of widening it).
    made->setTextFormat(Qt::PlainText);
    made->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    made->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(css(colour)));
    return made;
}

QPlainTextEdit* text_box(QTextOption::WrapMode wrap, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setFont(ui::ui_font(11));
    box->setFrameShape(QFrame::NoFrame);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(wrap);
    // The inner margins: the document's own margin, and the padding around it. A document
    // without a margin would leave no room for the cursor, and scroll sideways by a pixel.
    box->document()->setDocumentMargin(DOCUMENT_MARGIN);
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none;"
                                      " padding: %3px %4px; }")
                           .arg(css(ui::palette::TEXT_BOX), css(ui::palette::TEXT))
                           .arg(INNER_VERTICAL - DOCUMENT_MARGIN)
                           .arg(INNER_HORIZONTAL - DOCUMENT_MARGIN));
    box->setReadOnly(true);
    return box;
}

QPushButton* button(const QString& text, const ui::palette::ButtonColors& colors, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setFont(ui::chinese_font(10));
    made->setCursor(Qt::PointingHandCursor);
    made->setFlat(true);
    made->setAutoDefault(false);
    made->setStyleSheet(ui::flat_button_style(colors, 4, 14));
    return made;
}

void add_padded(QBoxLayout& layout, QWidget* widget, int left, int right, int stretch) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(left, 0, right, 0);
    row->setSpacing(0);
    row->addWidget(widget);
    layout.addLayout(row, stretch);
}

}  // namespace vok::update::look
