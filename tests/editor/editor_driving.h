// What the editor's tests share: firing the editor's timers instead of waiting for them, waiting
// for a colouring pass's worker, and reading the colour painted at a place.
#pragma once

#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "editor/code_editor.h"
#include "editor/colour_rules.h"
#include "editor/colouring.h"
#include "ui/palette.h"

namespace vok::testing {

inline constexpr int PARSE_TIMEOUT_MS = 20000;

// Runs a pending single-shot timer's work now, as its expiry would.
inline bool fire(QTimer* timer) {
    if (!timer->isActive()) return false;
    timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// True once no colouring parse is out and its answer has been taken in.
inline bool colouring_settled(const editor::CodeEditor& editor) {
    QCoreApplication::processEvents();
    return !editor.colouring()->parsing();
}

// The colour painted at a line (from 1) and column, "" where the text keeps its own.
// The colour of a tag at that place, or nothing where the code has its plain colour.
inline QString colour_at(const editor::CodeEditor& editor, int line, int column) {
    const QTextBlock block = editor.document()->findBlockByNumber(line - 1);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column < range.start || column >= range.start + range.length) continue;
        const QColor colour = range.format.foreground().color();
        return colour == QColor(ui::palette::TEXT) ? QString() : colour.name();
    }
    return {};
}

inline QString tag_colour(editor::Tag tag) {
    return QColor(ui::palette::CODE_TAGS[int(tag)]).name();
}

}  // namespace vok::testing
