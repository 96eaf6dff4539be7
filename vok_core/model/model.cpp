/*
 * Checks names, wraps text in terminal colours, finds a record by its name, and puts together the
 * text of titled messages and diagnostics. The name check and the diagnostic display take their
 * wording from the msg functions, so this code only decides which message applies. Nothing here
 * changes between calls: the tables are constants, and the function-local statics are built on
 * first use and then only read.
 */
#include "vok/model.h"

#include <algorithm>

#include "model/messages.h"
#include "model/text.h"
#include "vok/diagnostic.h"

namespace vok {

// Only ASCII letters, digits and underscore pass, so "a1" is a name while "1a" and any word with
// Chinese characters are not. The empty check must come first, because front() on an empty view is
// undefined.
bool is_name(std::string_view text) {
    const auto letter = [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    if (text.empty() || !letter(text.front())) return false;
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Gives nullopt when the name is free to use. Matching uses the lowered copy but the message gets
// the user's own spelling: "X" is caught as "x" and reported as "X".
std::optional<std::string> _name_reserved(std::string_view name) {
    const std::string lowered = text::ascii_lower(name);
    if (std::find(RESERVED_NAMES.begin(), RESERVED_NAMES.end(), lowered) == RESERVED_NAMES.end())
        return std::nullopt;
    if (lowered == "x" || lowered == "y" || lowered == "xy")
        return msg::coordinate_name_reserved(name);
    return msg::keyword_name_reserved(name);
}

namespace {
std::string escape_sequence(int code) {
    return "\x1b[" + std::to_string(code) + "m";
}
}  // namespace

// The order matters, because apply indexes this table by code minus FIRST.
const std::array<std::string, 8> Color::MAP = {
    escape_sequence(30), escape_sequence(31), escape_sequence(32), escape_sequence(33),
    escape_sequence(34), escape_sequence(35), escape_sequence(36), escape_sequence(37),
};
const std::string Color::END = "\x1b[0m";

std::string Color::apply(std::string_view text, std::optional<int> code) {
    // A missing or invalid code returns the text without escapes; this test also keeps the index
    // below inside MAP.
    if (!code || !valid(*code)) return std::string(text);
    return MAP[*code - FIRST] + std::string(text) + END;
}

// Newest entry first. Adjacent literals join into one entry and only a comma ends it, so a lost
// comma merges two versions and leaves an empty last entry. A new version also needs the array
// size raised.
const std::array<std::string_view, 11> CHANGELOG = {
    "1.1      2026/8/9      新增命令族 /len/ 与 /str/：取长度、取字符(0 "
    "起)、含子串判断、大小写转换、列表追加/"
    "替换；修复运行时报错恒显「第负一行」改为显示真实行号；修复 print "
    "内误写改写命令甩「未知信号」改为清晰提示；手机端新增更新日志弹窗(读 vok_core.CHANGELOG，与 PC "
    "同源)；注意字符串必须加引号 a=\"hello\"",
    "1.0      2026/8/7      VOK 首个正式稳定版（V1.0）：语法库与官网文档同步更新至 "
    "V1.0；版本号升位 0.9 → 1.0",
    "0.9      2026/8/5      新增按钮/物品文字可选（/bot/名字/txt//x=0/y=0 "
    "无文字纯色块）；自定义库（自己用 Python 写库放 lib/ 目录，import 库名 即可用）；修复 17 个 "
    "Bug（注释引号感知剥离、for/wait 上限、重复按钮名/else 校验、== "
    "提示、数字开头算术、列表引号内逗号、or/and 不误切、函数参数恢复、色号范围、math "
    "除零/取余零/负数指数）；控制流升级（函数体内支持 if/else/for；if 条件支持字面量比较如 if "
    "1=1:）；键盘小游戏示例；wait 支持小数秒；/m/ "
    "坐标支持变量；命名规则公告（变量/按钮/函数名只能用字母开头，字母数字下划线，不能用中文）",
    "0.8      2026/8/5      新增询问 input(\"提示\")；键盘检测 import vok-key（open key / a=<key> "
    "/ die key）；列表 a=[1,2]（print(str a) 输出 1,2 / print(int 0 a) 取第 1 个元素）；行内注释 "
    "←（如 print(str a) ← 输出: 1,2）；实时输出（边运行边显示）；猜数字经典版；音乐 "
    "/m/\"歌.mp3\"/m/（音量 /m/v=N/m/、倍速 /m/s=N/m/、暂停 /m/die/m/，只支持 MP3）",
    "0.7      2026/8/3      新增随机数 import bm；触碰事件 /e/名字/e/#语句；坐标移动 import "
    "xym；拼接 字and变量；比较运算 import vok-if（> < >= <= or and）",
    "0.6      2026/8/3      新增弹窗语法 import pop + {pop}...{pop}；官网在线编程；积分制仅在线版",
    "0.5      2026/8/3      新增显示语法 /L/名字/L/；for 只认 for(次数):；函数内可改全局变量；IDE "
    "项目面板；按钮高亮 import botlight",
    "0.4      2026/8/2      新增物品语法 /p/；代码补全与语法高亮；.okv 可打包 exe",
    "0.3      2026/8/2      "
    "新增更新日志（可查看每个版本改了什么）；按钮图片支持所有常见图片格式；函数体可以换行缩进书写（"
    "/def/(名字): 下一行缩进写语句）",
    "0.2      2026/8/2      自定义函数 /def/；注释改 ^注释^；wait(n) 动画时长",
    "0.1      2026/8/1      首个版本：print / 变量 / if / for / 按钮 / 移动语法",
};

// The first match wins, and null means none matched. Entries that are not dicts, or whose name is
// absent or not text, are skipped. The pointer refers to the record itself, so changes made
// through it reach the record.
Dict* find_record(const List& records, std::string_view name) {
    // Hashed once for the whole program, so the loop does not hash the same key for each record.
    static const std::size_t NAME_HASH = Dict::hash_of("name");
    for (const Value& record : records) {
        if (!record.is_dict()) continue;
        const Value* n = record.dict().find("name", NAME_HASH);
        if (n && n->is_text() && n->text() == name) return &record.dict();
    }
    return nullptr;
}

// Every caller shares this one dict, so a new button needs its own copy to change.
const Dict& BUTTON_DEFAULTS() {
    static const Dict defaults = [] {
        Dict d;
        d.set("name", "");
        d.set("text", "");
        d.set("text_kind", "lit");
        d.set("x", 0);
        d.set("y", 0);
        d.set("color", 32);
        d.set("image", Value());
        d.set("hidden", false);
        d.set("clickable", true);
        return d;
    }();
    return defaults;
}

std::string compose(TitlePair titles, std::string_view detail) {
    std::string out;
    // The 2 is for the two separating spaces; with an empty detail the second one stays at the
    // end.
    out.reserve(titles.english.size() + titles.chinese.size() + detail.size() + 2);
    out.append(titles.english).append(" ").append(titles.chinese).append(" ").append(detail);
    return out;
}

std::string display_form(const Diagnostic& diagnostic) {
    // Zero or a negative line means the diagnostic has no line to show.
    if (diagnostic.line <= 0) return diagnostic.message;
    return msg::line_lead(diagnostic.line) + diagnostic.message;
}

}  // namespace vok
