#include "editor/suggestions.h"

#include <optional>

namespace vok::editor {

const std::array<QStringView, 19> KEY_NAMES{
    u"w",    u"a",    u"s",     u"d",  u"上",   u"下",    u"左",     u"右",     u"空格", u"回车",
    u"上档", u"Left", u"Right", u"Up", u"Down", u"space", u"Return", u"Escape", u"Tab",
};

const std::array<SuggestionRow, 18> SUGGESTIONS{{
    {u"/being/", u"程序入口"},
    {u"/bot/A/txt/\"A\"/x=0/y=0", u"按钮"},
    {u"/p/A/txt/\"A\"/x=0/y=0", u"物品"},
    {u"/def/(A)#", u"自定义函数"},
    {u"/h/A/h/", u"隐藏"},
    {u"/L/A/L/", u"显示（L 必须大写）"},
    {u"/m/A/x=0/y=0", u"瞬移"},
    {u"/sm/A/x=0/y=0", u"滑动"},
    {u"print(\"A\")", u"输出文字"},
    {u"print(str A)", u"打印变量"},
    {u"wait(1)", u"等待"},
    {u"import sm", u"导入滑动库"},
    {u"import slowmove", u"导入滑动库"},
    {u"def A /v=1", u"调用函数"},
    {u"if A:", u"条件判断"},
    {u"for A:", u"循环"},
    {u"else:", u"否则"},
    {u"str A", u"转字符串"},
}};

namespace {

constexpr QStringView KEY_OPENING = u"key(";

bool ascii_word(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// The length of the run at the end of `text` whose characters all pass `accepts`.
template <typename Accepts>
qsizetype run_at_end(QStringView text, Accepts accepts) {
    qsizetype start = text.size();
    while (start > 0 && accepts(text[start - 1]))
        --start;
    return text.size() - start;
}

// After `key(` and ASCII letters, digits and underscores: those characters; else nothing.
std::optional<QStringView> key_name_prefix(QStringView before_cursor) {
    const qsizetype typed = run_at_end(before_cursor, ascii_word);
    const QStringView head = before_cursor.first(before_cursor.size() - typed);
    if (!head.endsWith(KEY_OPENING)) return std::nullopt;
    return before_cursor.last(typed);
}

// The ASCII letters, digits, underscores and slashes just before the cursor.
QStringView general_prefix(QStringView before_cursor) {
    return before_cursor.last(
        run_at_end(before_cursor, [](QChar c) { return ascii_word(c) || c == u'/'; }));
}

QList<Suggestion> key_name_entries(QStringView prefix) {
    QList<Suggestion> entries;
    for (QStringView name : KEY_NAMES) {
        if (name.startsWith(prefix))
            entries.append(
                {QStringLiteral("key(%1)").arg(name), QStringLiteral("按键 %1").arg(name)});
    }
    return entries;
}

QList<Suggestion> template_entries(QStringView prefix) {
    QList<Suggestion> entries;
    for (const SuggestionRow& row : SUGGESTIONS) {
        if (row.template_text.startsWith(prefix, Qt::CaseInsensitive))
            entries.append({row.template_text.toString(), row.description.toString()});
    }
    // Nothing left to complete once the one template is typed in full.
    if (entries.size() == 1 &&
        entries.front().template_text.compare(prefix, Qt::CaseInsensitive) == 0)
        entries.clear();
    return entries;
}

}  // namespace

QList<Suggestion> entries_for(QStringView before_cursor) {
    if (const auto typed_name = key_name_prefix(before_cursor))
        return key_name_entries(*typed_name);
    const QStringView prefix = general_prefix(before_cursor);
    if (prefix.isEmpty()) return {};
    return template_entries(prefix);
}

Replacement acceptance(QStringView before_cursor, const QString& template_text) {
    if (const auto typed_name = key_name_prefix(before_cursor))
        return {int(KEY_OPENING.size() + typed_name->size()), template_text};
    return {int(general_prefix(before_cursor).size()), template_text};
}

QString row_text(const Suggestion& entry) {
    return QStringLiteral("%1    · %2").arg(entry.template_text, entry.description);
}

}  // namespace vok::editor
