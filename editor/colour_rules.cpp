#include "editor/colour_rules.h"

#include <QChar>
#include <algorithm>
#include <array>

namespace vok::editor {

namespace {

struct Prefix {
    QStringView text;
    Tag tag;
    int length;  // characters coloured; 0 for `/def/`, which reaches its first parenthesis
};

// Tried in this order; the first that begins the line applies.
constexpr std::array<Prefix, 10> PREFIXES{{
    {u"/being/", Tag::kw_entry, 7},
    {u"/def/", Tag::kw_def, 0},
    {u"def ", Tag::kw_def, 4},
    {u"/bot/", Tag::kw_bot, 5},
    {u"/p/", Tag::kw_item, 3},
    {u"/h/", Tag::kw_hide, 3},
    {u"/L/", Tag::kw_show, 3},
    {u"/sm/", Tag::kw_move, 5},
    {u"sm:/m/", Tag::kw_move, 5},
    {u"/m/", Tag::kw_move, 3},
}};

// Without a parenthesis `/def/` colours one character past the prefix.
constexpr int DEF_WITHOUT_PARENTHESIS = 6;

struct Keyword {
    QStringView word;
    Tag tag;
};

constexpr std::array<Keyword, 7> KEYWORDS{{
    {u"print", Tag::kw_print},
    {u"wait", Tag::kw_wait},
    {u"import", Tag::kw_import},
    {u"if", Tag::kw_ctrl},
    {u"for", Tag::kw_ctrl},
    {u"else", Tag::kw_ctrl},
    {u"str", Tag::kw_str},
}};

// Letters and digits of every script (Chinese characters are letters) and the underscore join
// a keyword to its neighbours; the text's ends count as blanks.
bool joins_word(char32_t c) {
    return c == U'_' || (c != 0 && QChar::isLetterOrNumber(c));
}

char32_t character_before(QStringView text, qsizetype end) {
    if (end <= 0) return 0;
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[end - 2], last);
    return last.unicode();
}

char32_t character_at(QStringView text, qsizetype index) {
    if (index >= text.size()) return 0;
    const QChar first = text[index];
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[index + 1]);
    return first.unicode();
}

int prefix_length(QStringView text, const Prefix& prefix) {
    if (prefix.length > 0) return prefix.length;
    const qsizetype parenthesis = text.indexOf(u'(');
    return parenthesis < 0 ? DEF_WITHOUT_PARENTHESIS : int(parenthesis) + 1;
}

// Counts the quotes before each occurrence as the scan moves right, so a long line is read once
// per keyword.
class QuoteParity {
  public:
    explicit QuoteParity(QStringView text) : text_(text) {}
    bool outside_quotes(qsizetype position) {
        for (; counted_ < position; ++counted_) {
            if (text_[counted_] == u'"') ++double_quotes_;
            if (text_[counted_] == u'\'') ++single_quotes_;
        }
        return double_quotes_ % 2 == 0 && single_quotes_ % 2 == 0;
    }

  private:
    QStringView text_;
    qsizetype counted_ = 0;
    int double_quotes_ = 0;
    int single_quotes_ = 0;
};

void add_keywords(QStringView text, int shift, Spans& spans) {
    for (const Keyword& keyword : KEYWORDS) {
        QuoteParity quotes(text);
        const qsizetype length = keyword.word.size();
        for (qsizetype at = text.indexOf(keyword.word); at >= 0;
             at = text.indexOf(keyword.word, at + length)) {
            if (joins_word(character_before(text, at)) ||
                joins_word(character_at(text, at + length)))
                continue;
            if (!quotes.outside_quotes(at)) continue;
            spans.push_back({shift + int(at), int(length), keyword.tag});
        }
    }
}

}  // namespace

Spans line_spans(QStringView line, bool error_line) {
    Spans spans;
    if (error_line) {
        if (!line.isEmpty()) spans.push_back({0, int(line.size()), Tag::kw_err});
        return spans;
    }
    qsizetype lead = 0;
    while (lead < line.size() && line[lead].isSpace())
        ++lead;
    const QStringView text = line.mid(lead).trimmed();
    if (text.isEmpty()) return spans;
    const int shift = int(lead);
    for (const Prefix& prefix : PREFIXES) {
        if (!text.startsWith(prefix.text)) continue;
        const int end = std::min(shift + prefix_length(text, prefix), int(line.size()));
        spans.push_back({shift, end - shift, prefix.tag});
        break;
    }
    add_keywords(text, shift, spans);
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.tag < b.tag; });
    return spans;
}

void follow_edit(Spans& spans, int position, int removed, int added) {
    const int removed_end = position + removed;
    // Removal: what lay in the removed text goes, what followed moves back.
    const auto after_removal = [&](int column) {
        if (column <= position) return column;
        if (column <= removed_end) return position;
        return column - removed;
    };
    Spans kept;
    kept.reserve(spans.size());
    for (Span span : spans) {
        int start = after_removal(span.start);
        int end = after_removal(span.start + span.length);
        if (added > 0) {
            // Insertion: inside a span it grows; at its start or before it, it moves along.
            if (start >= position) start += added;
            if (end > position) end += added;
        }
        if (end > start) kept.push_back({start, end - start, span.tag});
    }
    spans = std::move(kept);
}

}  // namespace vok::editor
