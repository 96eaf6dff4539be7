#include "audio/mci_command.h"

#include <QRegularExpression>
#include <QStringList>

#include "audio/music_commands.h"

namespace vok::audio {

namespace {

using Kind = MciCommand::Kind;

bool same(const QString& word, QLatin1StringView keyword) {
    return word.compare(keyword, Qt::CaseInsensitive) == 0;
}

bool is_alias(const QString& word) {
    return word.compare(MUSIC_ALIAS, Qt::CaseInsensitive) == 0;
}

std::optional<MciCommand> parse_open(const QString& text) {
    // The path runs to the last quote before the alias, so a quote inside it survives.
    static const QRegularExpression open(
        QStringLiteral("^\\s*open\\s+\"(.+)\"\\s+alias\\s+(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = open.match(text);
    if (!match.hasMatch() || !is_alias(match.captured(2))) return std::nullopt;
    return MciCommand{Kind::open, match.captured(1), 0};
}

std::optional<int> number(const QString& word) {
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

// "setaudio vok_mus volume to N" and "set vok_mus speed to N".
std::optional<MciCommand> parse_setting(const QStringList& words, Kind kind) {
    if (words.size() != 5 || !is_alias(words[1]) || !same(words[3], QLatin1StringView("to")))
        return std::nullopt;
    const std::optional<int> value = number(words[4]);
    if (!value) return std::nullopt;
    return MciCommand{kind, {}, *value};
}

}  // namespace

std::optional<MciCommand> parse_mci_command(const QString& text) {
    const QStringList words =
        text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) return std::nullopt;
    const QString& verb = words[0];
    if (same(verb, QLatin1StringView("open"))) return parse_open(text);
    if (words.size() == 2 && is_alias(words[1])) {
        if (same(verb, QLatin1StringView("close"))) return MciCommand{Kind::close, {}, 0};
        if (same(verb, QLatin1StringView("play"))) return MciCommand{Kind::play, {}, 0};
        if (same(verb, QLatin1StringView("pause"))) return MciCommand{Kind::pause, {}, 0};
        return std::nullopt;
    }
    if (same(verb, QLatin1StringView("setaudio")) && words.size() > 2 &&
        same(words[2], QLatin1StringView("volume")))
        return parse_setting(words, Kind::volume);
    if (same(verb, QLatin1StringView("set")) && words.size() > 2 &&
        same(words[2], QLatin1StringView("speed")))
        return parse_setting(words, Kind::speed);
    return std::nullopt;
}

}  // namespace vok::audio
