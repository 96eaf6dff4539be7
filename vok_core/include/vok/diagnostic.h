// Diagnostics: a source line and a message.
//
// Every fault in a program, found while parsing or while running, reaches the host as data:
// a 1-based line (-1 when no line applies) and a finished message text. Most messages are
// composed from one of sixteen fixed title pairs (English, then its Chinese gloss) and a
// detail; `compose` is the one place that joins them.
#pragma once

#include <string>
#include <string_view>

namespace vok {

struct Diagnostic {
    int line = -1;
    std::string message;
    bool operator==(const Diagnostic&) const = default;
};

struct TitlePair {
    std::string_view english;
    std::string_view chinese;
};

// English title, blank, Chinese title, blank, detail.
std::string compose(TitlePair titles, std::string_view detail);

// How hosts show a diagnostic: "[第 {line} 行] {message}", or the message alone when the line
// is not above 0.
std::string display_form(const Diagnostic& diagnostic);

inline constexpr TitlePair ERR_GENESIS{"Genesis not found.", "找不到创世纪（起源）。"};
inline constexpr TitlePair ERR_IDENTITY{"Identity corrupted.", "身份已损坏（名字不纯粹）。"};
inline constexpr TitlePair ERR_DOPPELGANGER{"Doppelganger detected.", "检测到二重身（重名了）。"};
inline constexpr TitlePair ERR_SYNTAX{"Syntax noise detected.", "检测到语法噪音（多余的符号）。"};
inline constexpr TitlePair ERR_TYPE{"Type mismatch.", "类型不匹配（不能直接打印数字）。"};
inline constexpr TitlePair ERR_LOOP{"Loop overflow.", "循环溢出（别转了，晕了）。"};
inline constexpr TitlePair ERR_BRACKET{"Bracket incomplete.", "括号不完整（有头无尾）。"};
inline constexpr TitlePair ERR_TARGET{"Target void.", "目标为空（藏了个寂寞）。"};
inline constexpr TitlePair ERR_ENTITY{"Entity missing.", "实体缺失（找不到这东西）。"};
inline constexpr TitlePair ERR_CASE{"Case sensitive.", "大小写敏感（VOK 很挑剔）。"};
inline constexpr TitlePair ERR_GHOST{"Ghost not found.", "找不到幽灵（想显示个不存在的）。"};
inline constexpr TitlePair ERR_LIB{"Library missing.", "库缺失（没导入模块）。"};
inline constexpr TitlePair ERR_INDENT{"Indentation lost.", "缩进丢失（层级乱了）。"};
inline constexpr TitlePair ERR_DEPRECATED{"Deprecated syntax.", "语法已弃用（老古董了）。"};
inline constexpr TitlePair ERR_ARG{"Argument error.", "参数错误（给多了或给少了）。"};
inline constexpr TitlePair ERR_SIGNAL{"Signal unknown.", "未知信号（这是啥？）。"};

}  // namespace vok
