#include "vok/node.h"

#include <array>

namespace vok {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(StmtKind::library)> KIND_NAMES = {
    "ENTRY",
    "ASSIGN",
    "PRINT",
    "PRINT_C",
    "IF",
    "ELSE",
    "FOR_N",
    "FOR_C",
    "BLOCK",
    "CONCAT",
    "BUTTON",
    "ITEM",
    "HIDE",
    "SHOW",
    "MOVE",
    "MUSIC",
    "IMPORT_SM",
    "IMPORT_LIB",
    "WAIT",
    "FUNC_DEF",
    "FUNC_CALL",
    "BOTLIGHT",
    "IMPORT_BOTLIGHT",
    "IMPORT_POP",
    "POPUP",
    "DIE_POP",
    "IMPORT_BM",
    "BM_RAND",
    "TOUCH",
    "IMPORT_XYM",
    "XY_MOVE",
    "IMPORT_VOKIF",
    "INPUT",
    "IMPORT_VOKKEY",
    "OPEN_KEY",
    "KEY_READ",
    "DIE_KEY",
    "MULTI",
    "STR_LEN",
    "STR_CHAR",
    "STR_ABOUT",
    "STR_UPPER",
    "STR_LOWER",
    "STR_APPEND",
    "STR_SETAT",
};

}  // namespace

std::string_view kind_name(StmtKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < KIND_NAMES.size() ? KIND_NAMES[i] : std::string_view("LIB_NODE");
}

StmtKind kind_from_name(std::string_view name) {
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i)
        if (KIND_NAMES[i] == name) return static_cast<StmtKind>(i);
    return StmtKind::library;
}

const std::string& Node::kind_text(StmtKind kind) {
    static const auto* const texts = [] {
        auto* made = new std::array<std::string, KIND_NAMES.size() + 1>;
        for (std::size_t i = 0; i < made->size(); ++i)
            (*made)[i] = kind_name(static_cast<StmtKind>(i));
        return made;
    }();
    return (*texts)[std::min(static_cast<std::size_t>(kind), KIND_NAMES.size())];
}

const NodeListPtr& Node::empty_node_list() {
    static const auto* const empty = new NodeListPtr(new_node_list());
    return *empty;
}

Node::Extras::Extras() : body(empty_node_list()), else_body(empty_node_list()) {}

// Shared by every statement without extras of its own, and never changed: every way to change
// a statement's extras goes through `own_extras`.
Node::Extras& Node::no_extras() {
    static auto* const none = new Extras;
    return *none;
}

NodeList& Node::open(NodeListPtr& list) {
    // The shared empty list may have been handed on (`set_body(other.body())`): never add to it.
    if (!list || list == empty_node_list()) list = new_node_list();
    // Every list a statement holds was made changeable (new_node_list); readers get it const.
    return const_cast<NodeList&>(*list);
}

Node::Node(StmtKind kind, int line, std::vector<Field> fields)
    : extras_(&no_extras()), kind_(kind), line_(line) {
    fields_.reserve(fields.size());
    for (auto& [name, value] : fields)
        add_field(name, std::move(value));
}

Node::Node(StmtKind kind, int line, std::initializer_list<FieldInit> fields)
    : extras_(&no_extras()), kind_(kind), line_(line) {
    fields_.reserve(fields.size());
    for (const FieldInit& field : fields)
        add_field(field.name, field.value);
}

void Node::add_field(std::string_view name, Value value) {
    // A list passed as a field named `body` or `else_body` becomes that list itself.
    if (value.is_node_list() && (name == "body" || name == "else_body")) {
        (name == "body" ? own_extras().body : own_extras().else_body) = or_empty(value.node_list());
        return;
    }
    fields_.set(name, std::move(value));
}

Node::Node(std::string type, int line, std::vector<Field> fields)
    : Node(kind_from_name(type), line, std::move(fields)) {
    if (kind_ == StmtKind::library)
        own_extras().library_type = std::make_unique<const std::string>(std::move(type));
}

NodePtr Node::make_library_own(std::string type, int line, std::vector<Field> fields) {
    auto made = std::make_shared<Node>(StmtKind::library, line, std::move(fields));
    made->own_extras().library_type = std::make_unique<const std::string>(std::move(type));
    return made;
}

namespace {
// Statement lists whose last owner is going away, waiting to be taken apart.
struct Teardown {
    std::vector<NodeListPtr> lists;
    bool draining = false;
};
thread_local Teardown teardown;

void release(NodeListPtr& list) {
    if (list && list.use_count() == 1) teardown.lists.push_back(std::move(list));
}
}  // namespace

// A statement tree may be nested thousands of levels deep; taking it apart level by level from
// a work list keeps its destruction off the call stack.
Node::~Node() {
    delete prepared_.load();
    if (own_extras_) {
        release(extras_->body);
        release(extras_->else_body);
        release(extras_->touch);
        delete extras_;
    }
    if (teardown.draining) return;
    teardown.draining = true;
    while (!teardown.lists.empty()) {
        NodeListPtr list = std::move(teardown.lists.back());
        teardown.lists.pop_back();
        list.reset();  // destroys its statements, which queue their own lists
    }
    teardown.draining = false;
}

const Prepared& Node::publish(std::unique_ptr<const Prepared> made) const {
    const Prepared* expected = nullptr;
    if (prepared_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;  // another thread prepared it first; `made` is dropped
}

std::string Node::debug_form() const {
    return "Node<" + type() + ">";
}

}  // namespace vok
