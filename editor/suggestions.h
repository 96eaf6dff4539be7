// What the completion list offers for the text before the cursor, and what accepting an entry
// does to that text: statement templates for what is being typed, key names after `key(`.
// Pure functions, tested as a table; the list window and the editor's keys build on them.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

namespace vok::editor {

struct Suggestion {
    QString template_text;  // inserted unchanged, placeholders included
    QString description;
    bool operator==(const Suggestion&) const = default;
};

// The names offered after `key(`, in order.
extern const std::array<QStringView, 19> KEY_NAMES;

struct SuggestionRow {
    QStringView template_text;
    QStringView description;
};
// The statement templates, in order.
extern const std::array<SuggestionRow, 18> SUGGESTIONS;

// The entries to offer when `before_cursor` is the cursor's line up to the cursor; empty when
// the list should close.
QList<Suggestion> entries_for(QStringView before_cursor);

// Accepting `template_text`: remove this many characters before the cursor, then insert.
struct Replacement {
    int remove_before = 0;
    QString insert;
    bool operator==(const Replacement&) const = default;
};
Replacement acceptance(QStringView before_cursor, const QString& template_text);

// A row of the list: the template, four blanks, a middle dot, a blank, the description.
QString row_text(const Suggestion& entry);

}  // namespace vok::editor
