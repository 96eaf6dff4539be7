// The parsed statement.
//
// A Node is one statement: its kind as text (`type`, what libraries and JSON dumps see), the
// same kind as an enum for fast dispatch, its source line, the statement lists `body` and
// `else_body`, and named fields in the order they were given. Nodes are shared, never copied:
// a function table, a button record and a touch binding all hold the very lists the parser
// built, so marks the interpreter writes into a statement (a glide's `duration`) are seen by
// every later run of the same handler.
#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vok/value.h"

namespace vok {

// Every statement kind; each spells its own name (`kind_name`). `library` stands for any kind
// text a statement library invents.
enum class StmtKind : std::uint8_t {
    ENTRY,
    ASSIGN,
    PRINT,
    PRINT_C,
    IF,
    ELSE,
    FOR_N,
    FOR_C,
    BLOCK,
    CONCAT,
    BUTTON,
    ITEM,
    HIDE,
    SHOW,
    MOVE,
    MUSIC,
    IMPORT_SM,
    IMPORT_LIB,
    WAIT,
    FUNC_DEF,
    FUNC_CALL,
    BOTLIGHT,
    IMPORT_BOTLIGHT,
    IMPORT_POP,
    POPUP,
    DIE_POP,
    IMPORT_BM,
    BM_RAND,
    TOUCH,
    IMPORT_XYM,
    XY_MOVE,
    IMPORT_VOKIF,
    INPUT,
    IMPORT_VOKKEY,
    OPEN_KEY,
    KEY_READ,
    DIE_KEY,
    MULTI,
    STR_LEN,
    STR_CHAR,
    STR_ABOUT,
    STR_UPPER,
    STR_LOWER,
    STR_APPEND,
    STR_SETAT,
    library,
};

std::string_view kind_name(StmtKind kind);
// The built-in kind a kind text names, or `library` for any other text.
StmtKind kind_from_name(std::string_view name);

using Field = std::pair<std::string, Value>;
// A field as the core writes it when it makes a statement: the name is a literal of the core.
struct FieldInit {
    std::string_view name;
    Value value;
};

// What the interpreter derives from a statement's fields once, before its first run, so that
// running it again does not read its text again. Each statement kind has its own.
struct Prepared {
    virtual ~Prepared() = default;
};

class Node : public std::enable_shared_from_this<Node> {
  public:
    Node(StmtKind kind, int line, std::vector<Field> fields = {});
    Node(StmtKind kind, int line, std::initializer_list<FieldInit> fields);
    // A statement whose kind is a library's own text (or a built-in kind's text).
    Node(std::string type, int line, std::vector<Field> fields = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static NodePtr make(StmtKind kind, int line, std::vector<Field> fields = {}) {
        return std::make_shared<Node>(kind, line, std::move(fields));
    }
    // Made straight from the written fields, with no list of them in between.
    static NodePtr make(StmtKind kind, int line, std::initializer_list<FieldInit> fields) {
        return std::make_shared<Node>(kind, line, fields);
    }

    // A statement that runs as a library's own although `type` names a built-in kind: a
    // library's statement whose fields the built-in rule cannot read.
    static NodePtr make_library_own(std::string type, int line, std::vector<Field> fields);

    const std::string& type() const {
        return kind_ == StmtKind::library && extras_->library_type ? *extras_->library_type
                                                                   : kind_text(kind_);
    }
    StmtKind kind() const { return kind_; }
    int line() const { return line_; }

    // The statement lists; never null. A statement without a list of its own shows one shared
    // empty list. Lists are read-only to their readers: whoever builds a statement adds to its
    // lists through `open_body`. Assigning shares the list with whoever else holds it.
    const NodeListPtr& body() const { return extras_->body; }
    const NodeListPtr& else_body() const { return extras_->else_body; }
    // The same lists as raw pointers, for the walk.
    const NodeList* body_list() const { return extras_->body.get(); }
    const NodeList* else_body_list() const { return extras_->else_body.get(); }
    void set_body(NodeListPtr list) { own_extras().body = or_empty(std::move(list)); }
    void set_else_body(NodeListPtr list) { own_extras().else_body = or_empty(std::move(list)); }
    // The list to add statements to: the statement's own, made on first use.
    NodeList& open_body() { return open(own_extras().body); }
    NodeList& open_else_body() { return open(own_extras().else_body); }

    // The touch handler, set by a touch line; null until then.
    const NodeListPtr& touch() const { return extras_->touch; }
    void set_touch(NodeListPtr list) { own_extras().touch = std::move(list); }

    const Dict& fields() const { return fields_; }
    Dict& fields() { return fields_; }
    bool has(std::string_view name) const { return fields_.contains(name); }
    const Value* find(std::string_view name) const { return fields_.find(name); }
    // An optional field, or `fallback` when the statement lacks it.
    Value get(std::string_view name, Value fallback = {}) const {
        return fields_.get(name, fallback);
    }
    // Changing a field gives the fields a new layout, so that a call that checked a
    // definition's parameters against the old one checks them again.
    void set(std::string_view name, Value value) {
        fields_.set(name, std::move(value));
        fields_.renew_layout();
    }

    // "Node<KIND>", for debugging.
    std::string debug_form() const;

    // The prepared form, or null before the first run. `publish` installs one unless another
    // thread was first, and returns the one in place. The fields a prepared form reads are not
    // changed after parsing.
    const Prepared* prepared() const { return prepared_.load(std::memory_order_acquire); }
    const Prepared& publish(std::unique_ptr<const Prepared> made) const;

  private:
    // What only some statements have: lists (heads, buttons, functions), a touch handler and a
    // library's kind text. Kept out of line, so that the many statements without them stay
    // small; those share one that holds none, which keeps reading a list one step.
    struct Extras {
        Extras();
        NodeListPtr body;  // never null, as below
        NodeListPtr else_body;
        NodeListPtr touch;
        std::unique_ptr<const std::string> library_type;  // only for kinds a library invented
    };
    static Extras& no_extras();
    Extras& own_extras() {
        if (!own_extras_) {
            extras_ = new Extras;
            own_extras_ = true;
        }
        return *extras_;
    }

    void add_field(std::string_view name, Value value);
    static const std::string& kind_text(StmtKind kind);
    static const NodeListPtr& empty_node_list();
    static NodeListPtr or_empty(NodeListPtr list) {
        return list ? std::move(list) : empty_node_list();
    }
    static NodeList& open(NodeListPtr& list);

    Extras* extras_;  // its own when own_extras_, else the shared one, which is never changed
    StmtKind kind_;
    bool own_extras_ = false;
    int line_;
    Dict fields_;
    mutable std::atomic<const Prepared*> prepared_{nullptr};
};

inline std::shared_ptr<NodeList> new_node_list() {
    return std::make_shared<NodeList>();
}

}  // namespace vok
