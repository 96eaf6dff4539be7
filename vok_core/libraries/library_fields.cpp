#include "libraries/library_fields.h"

#include <array>
#include <cstdint>

#include "model/messages.h"

namespace vok {

namespace {

using Kinds = std::uint16_t;

// The enumerator's number is the shift count, so a value kind numbered 3 becomes mask 8. Numbers
// must stay below 14: bits 14 and 15 carry PIECES and MAY_LACK, and from 16 on the cast would drop
// the bit and leave a mask that matches nothing.
constexpr Kinds bit(Value::Kind kind) {
    return static_cast<Kinds>(1u << static_cast<unsigned>(kind));
}

// Stands for a field that is present and holds none. An absent field is a separate case, covered
// by MAY_LACK, so many rows name both.
constexpr Kinds NONE = bit(Value::Kind::none);
constexpr Kinds FLAG = bit(Value::Kind::boolean);
// Whole numbers come in two value kinds, and a row that takes one has to take the other.
constexpr Kinds WHOLE = bit(Value::Kind::whole) | bit(Value::Kind::big);
// Flags are left out on purpose of this mask: `True` for the `seconds` of a WAIT is refused, while
// a TRUTH field accepts it.
constexpr Kinds NUMBER = WHOLE | bit(Value::Kind::fraction);
constexpr Kinds TEXT = bit(Value::Kind::text);
constexpr Kinds LIST = bit(Value::Kind::list);
constexpr Kinds MAPPING = bit(Value::Kind::dict);
// What the rules read as true or false: any flag or number.
constexpr Kinds TRUTH = FLAG | NUMBER | NONE;
// Looked at only when the field is absent. It does not excuse a none value: BUTTON's `text` may be
// missing, but if it is there it must be a text.
constexpr Kinds MAY_LACK = 1u << 15;  // the rule has a default for a missing field
// A list of pieces {"lit": text} or {"ref": name}, as joined prints and assignments hold.
constexpr Kinds PIECES = 1u << 14;

// Statement kinds whose rules read a field alike: one kind, or several joined with `|`.
class KindSet {
  public:
    constexpr KindSet(StmtKind kind) : bits_(std::uint64_t{1} << static_cast<unsigned>(kind)) {}
    constexpr KindSet operator|(KindSet other) const { return KindSet(bits_ | other.bits_); }
    constexpr bool has(StmtKind kind) const { return (bits_ & KindSet(kind).bits_) != 0; }

  private:
    constexpr explicit KindSet(std::uint64_t bits) : bits_(bits) {}
    std::uint64_t bits_;
};
static_assert(static_cast<unsigned>(StmtKind::library) < 64);

// Buttons and items are declared by one rule, and both print forms are printed by one.
constexpr KindSet STAGE_OBJECT = KindSet(StmtKind::BUTTON) | StmtKind::ITEM;
constexpr KindSet ANY_PRINT = KindSet(StmtKind::PRINT) | StmtKind::PRINT_C;

// One field the rule of some kinds reads: the kinds of value it can use, and how to name them.
struct FieldNeed {
    KindSet statement_kinds;
    std::string_view field;
    // Value kind bits joined with `|`, plus PIECES or MAY_LACK where they apply.
    Kinds kinds;
    std::string_view what;  // the kinds in the user's words
};

// These words only fill the message and the mask alone decides, so a change to a row's mask needs
// a look at its wording too.
constexpr std::string_view A_TEXT = "文字";
constexpr std::string_view A_WHOLE = "整数";
constexpr std::string_view A_NUMBER = "数字";
constexpr std::string_view A_FLAG = "True、False 或数字";
constexpr std::string_view A_NUMBER_OR_NAME = "数字或变量名";
constexpr std::string_view A_PIECES = "由 {'lit': 文字} 或 {'ref': 变量名} 组成的列表";

// Every field a built-in rule reads that the parser always writes, or that the rule reads with a
// kind in mind. Kinds whose statements carry no field need no row.
constexpr std::array NEEDS = {
    FieldNeed{StmtKind::ASSIGN, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::ASSIGN, "value", TEXT | NONE | MAY_LACK, A_TEXT},
    FieldNeed{StmtKind::ASSIGN, "concat", PIECES | NONE | MAY_LACK, A_PIECES},
    FieldNeed{ANY_PRINT, "text", TEXT | NONE | MAY_LACK, A_TEXT},
    FieldNeed{ANY_PRINT, "ref", TEXT | NONE | MAY_LACK, A_TEXT},
    FieldNeed{ANY_PRINT, "concat", PIECES | NONE | MAY_LACK, A_PIECES},
    FieldNeed{ANY_PRINT, "list_index", WHOLE | NONE | MAY_LACK, A_WHOLE},
    FieldNeed{ANY_PRINT, "str_mode", TRUTH | MAY_LACK, A_FLAG},
    FieldNeed{StmtKind::PRINT_C, "color", WHOLE, A_WHOLE},
    FieldNeed{StmtKind::IF, "condition", TEXT, A_TEXT},
    FieldNeed{StmtKind::FOR_C, "condition", TEXT, A_TEXT},
    FieldNeed{StmtKind::FOR_N, "count", WHOLE | NONE | MAY_LACK, A_WHOLE},
    FieldNeed{StmtKind::FOR_N, "count_ref", TEXT | NONE | MAY_LACK, A_TEXT},
    FieldNeed{STAGE_OBJECT, "name", TEXT, A_TEXT},
    FieldNeed{STAGE_OBJECT, "text", TEXT | MAY_LACK, A_TEXT},
    FieldNeed{STAGE_OBJECT, "text_kind", TEXT | MAY_LACK, A_TEXT},
    FieldNeed{STAGE_OBJECT, "x", NUMBER | TEXT | MAY_LACK, A_NUMBER},
    FieldNeed{STAGE_OBJECT, "y", NUMBER | TEXT | MAY_LACK, A_NUMBER},
    FieldNeed{STAGE_OBJECT, "color", NUMBER | TEXT | MAY_LACK, A_WHOLE},
    FieldNeed{STAGE_OBJECT, "image", TEXT | NONE | MAY_LACK, A_TEXT},
    FieldNeed{STAGE_OBJECT, "hidden", TRUTH | MAY_LACK, A_FLAG},
    FieldNeed{STAGE_OBJECT, "clickable", TRUTH | MAY_LACK, A_FLAG},
    FieldNeed{KindSet(StmtKind::HIDE) | StmtKind::SHOW, "target", TEXT, A_TEXT},
    FieldNeed{StmtKind::MOVE, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::MOVE, "x", NUMBER | TEXT, A_NUMBER_OR_NAME},
    FieldNeed{StmtKind::MOVE, "y", NUMBER | TEXT, A_NUMBER_OR_NAME},
    FieldNeed{StmtKind::MOVE, "smooth", TRUTH | MAY_LACK, A_FLAG},
    FieldNeed{StmtKind::MOVE, "duration", NUMBER | NONE | MAY_LACK, A_NUMBER},
    FieldNeed{StmtKind::MUSIC, "action", TEXT, A_TEXT},
    FieldNeed{StmtKind::MUSIC, "file", TEXT | MAY_LACK, A_TEXT},
    FieldNeed{StmtKind::MUSIC, "value", NUMBER | MAY_LACK, A_NUMBER},
    FieldNeed{StmtKind::IMPORT_LIB, "lib_name", TEXT, A_TEXT},
    FieldNeed{StmtKind::WAIT, "seconds", NUMBER, A_NUMBER},
    FieldNeed{StmtKind::WAIT, "consumed", TRUTH | MAY_LACK, A_FLAG},
    FieldNeed{StmtKind::FUNC_DEF, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::FUNC_DEF, "params", LIST | MAY_LACK, "由变量名组成的列表"},
    FieldNeed{StmtKind::FUNC_CALL, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::FUNC_CALL, "args", MAPPING | MAY_LACK, "参数名到表达式的字典"},
    FieldNeed{StmtKind::BOTLIGHT, "value", TRUTH | MAY_LACK, A_WHOLE},
    FieldNeed{StmtKind::POPUP, "spec", MAPPING, "字典"},
    FieldNeed{StmtKind::BM_RAND, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::BM_RAND, "lo", NUMBER | TEXT, A_NUMBER_OR_NAME},
    FieldNeed{StmtKind::BM_RAND, "hi", NUMBER | TEXT, A_NUMBER_OR_NAME},
    FieldNeed{StmtKind::TOUCH, "target", TEXT, A_TEXT},
    FieldNeed{StmtKind::INPUT, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::INPUT, "prompt", TEXT | MAY_LACK, A_TEXT},
    FieldNeed{StmtKind::KEY_READ, "name", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_LEN, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_CHAR, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_CHAR, "index", NUMBER, A_NUMBER},
    FieldNeed{StmtKind::STR_ABOUT, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_ABOUT, "sub", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_UPPER, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_LOWER, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_APPEND, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_APPEND, "item", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_SETAT, "ref", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_SETAT, "item", TEXT, A_TEXT},
    FieldNeed{StmtKind::STR_SETAT, "index", NUMBER, A_NUMBER},
};

// Kinds whose rule needs one of several optional fields to hold something: the first is the one
// a message names when none does.
struct OneOf {
    KindSet statement_kinds;
    // Shorter groups are filled up with "", which the check skips.
    std::array<std::string_view, 3> fields;
};

constexpr std::array ONE_OF = {
    OneOf{StmtKind::ASSIGN, {"value", "concat", ""}},
    OneOf{ANY_PRINT, {"text", "ref", "concat"}},
    OneOf{StmtKind::FOR_N, {"count", "count_ref", ""}},
};

// `lit` takes precedence: when it is present, `ref` is not looked at, so {"lit": 5, "ref": "a"} is
// no piece. Other keys are ignored.
bool is_piece(const Value& piece) {
    if (!piece.is_dict()) return false;
    const Value* lit = piece.dict().find("lit");
    const Value* ref = piece.dict().find("ref");
    return lit ? lit->is_text() : ref && ref->is_text();
}

bool fits(const Value& value, Kinds kinds) {
    // A list under PIECES is judged by its elements and never reaches the bit test below. An empty
    // list passes, as no element fails. A none value skips this branch and is matched by its own
    // bit.
    if ((kinds & PIECES) && value.is_list()) {
        for (const Value& piece : value.list())
            if (!is_piece(piece)) return false;
        return true;
    }
    return (kinds & bit(value.kind())) != 0;
}

// Absent and none count alike as nothing, whereas an empty text or an empty list counts as
// something.
bool holds_something(const Dict& fields, std::string_view field) {
    const Value* value = fields.find(field);
    return value && !value->is_none();
}

}  // namespace

std::optional<std::string> library_fields_fault(StmtKind kind, const Dict& fields,
                                                std::string_view type, std::string_view lib) {
    for (const FieldNeed& need : NEEDS) {
        if (!need.statement_kinds.has(kind)) continue;
        const Value* value = fields.find(need.field);
        if (!value) {
            if (need.kinds & MAY_LACK) continue;
            return msg::library_field_missing(lib, type, need.field);
        }
        if (!fits(*value, need.kinds))
            return msg::library_field_wrong(lib, type, need.field, need.what);
    }
    for (const OneOf& one_of : ONE_OF) {
        if (!one_of.statement_kinds.has(kind)) continue;
        bool found = false;
        for (std::string_view field : one_of.fields)
            found = found || (!field.empty() && holds_something(fields, field));
        if (!found) return msg::library_field_missing(lib, type, one_of.fields[0]);
    }
    return std::nullopt;
}

}  // namespace vok
