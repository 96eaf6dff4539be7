#include "parser/forms_function.h"

#include <optional>
#include <utility>
#include <variant>

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/inline_stmt.h"
#include "parser/numbers.h"
#include "parser/plain_text.h"
#include "parser/statement.h"
#include "vok/model.h"

namespace vok {

namespace {

const Regex& WAIT_RE() {
    static const Regex re("^wait\\s*\\(\\s*(\\d+(?:\\.\\d+)?)\\s*\\)\\s*$", Regex::ignore_case);
    return re;
}
const Regex& DEF_RE() {
    static const Regex re("^/def/\\s*\\(\\s*(" VOK_NAME_PATTERN ")\\s*\\)\\s*:?\\s*(.*)$");
    return re;
}
const Regex& DEF_PARAM_RE() {
    static const Regex re("^/v/(" VOK_NAME_PATTERN ")");
    return re;
}
const Regex& CALL_RE() {
    static const Regex re("^def\\s+(" VOK_NAME_PATTERN ")\\s*(.*)$");
    return re;
}
const Regex& CALL_ARG_RE() {
    static const Regex re("^/(" VOK_NAME_PATTERN ")\\s*=\\s*([^/]+)");
    return re;
}

// Leading white space of a raw line, in characters, as the line loop measures it.
int indentation(std::string_view raw) {
    const std::string_view rest = text::lstrip(raw);
    return static_cast<int>(text::code_point_count(raw.substr(0, raw.size() - rest.size())));
}

// A body line's text: trimmed, and without a `^…^` comment that ends it.
std::string_view body_line_text(std::string_view raw) {
    const std::string_view t = text::strip(raw);
    if (t.size() < 2 || t.back() != '^') return t;
    const std::size_t open = t.rfind('^', t.size() - 2);
    if (open == std::string_view::npos) return t;
    return text::strip(t.substr(0, open));
}

// The name and the rest of a definition head, as DEF_RE reads them; a plain line by hand.
std::optional<std::pair<std::string_view, std::string_view>> definition_head(
    std::string_view text) {
    if (is_plain(text)) {
        PlainCursor at(text);
        if (!at.opening("/def/")) return std::nullopt;
        const std::string_view name = at.name();
        if (name.empty()) return std::nullopt;
        at.spaces();
        if (!at.take(')')) return std::nullopt;
        at.spaces();
        at.take(':');
        at.spaces();
        return std::pair{name, at.rest()};
    }
    Match m;
    if (!DEF_RE().match(text, m)) return std::nullopt;
    return std::pair{m[1], m[2]};
}

// The name of the `/v/name` at the front of `rest`, as DEF_PARAM_RE reads it.
std::optional<std::string_view> parameter_at(std::string_view rest, bool plain) {
    if (plain) {
        PlainCursor at(rest);
        if (!at.take("/v/")) return std::nullopt;
        const std::string_view name = at.name();
        if (name.empty()) return std::nullopt;
        return name;
    }
    Match m;
    if (!DEF_PARAM_RE().match(rest, m)) return std::nullopt;
    return m[1];
}

// Cuts the `/v/name` pieces off the front of `rest`.
Value take_parameters(std::string_view& rest) {
    constexpr std::size_t MARK = std::string_view("/v/").size();
    const bool plain = is_plain(rest);
    List params;
    while (const auto name = parameter_at(rest, plain)) {
        params.push_back(kept_text(*name));
        rest.remove_prefix(MARK + name->size());
    }
    return Value::new_list(std::move(params));
}

// The name and the arguments of a call, as CALL_RE reads them; a plain line by hand.
std::optional<std::pair<std::string_view, std::string_view>> call_head(std::string_view text) {
    if (is_plain(text)) {
        PlainCursor at(text);
        if (!at.take("def") || at.spaces() == 0) return std::nullopt;
        const std::string_view name = at.name();
        if (name.empty()) return std::nullopt;
        at.spaces();
        return std::pair{name, at.rest()};
    }
    Match m;
    if (!CALL_RE().match(text, m)) return std::nullopt;
    return std::pair{m[1], m[2]};
}

struct CallArgument {
    std::string_view name, value;
    std::size_t end;  // where the match ends
};

// The `/name=value` at the front of `rest`, as CALL_ARG_RE reads it. A plain text is read by
// hand, but for a value of spaces alone, of which the pattern gives the last one to `[^/]+`.
std::optional<CallArgument> argument_at(std::string_view rest) {
    if (is_plain(rest)) {
        PlainCursor at(rest);
        if (!at.take('/')) return std::nullopt;
        const std::string_view name = at.name();
        if (name.empty()) return std::nullopt;
        at.spaces();
        if (!at.take('=')) return std::nullopt;
        at.spaces();
        const std::string_view value = at.until('/');
        if (!value.empty()) return CallArgument{name, value, at.at()};
    }
    Match m;
    if (!CALL_ARG_RE().match(rest, m)) return std::nullopt;
    return CallArgument{m[1], m[2], m.end()};
}

// Appends the deeper-indented lines below the definition to `rest`, each after a `#`, and
// takes them (and the blank lines among them) out of the line loop. Returns the index of the
// first line that is neither blank nor deeper, or the number of lines when there is none.
std::size_t take_body_lines(const LineInput& in, ParseState& state, std::string& rest) {
    std::size_t i = in.index + 1;
    for (; i < state.lines.size(); ++i) {
        const std::string_view raw = state.lines[i].text;
        if (text::strip(raw).empty()) {
            state.skip_lines.insert(i);
            continue;
        }
        if (indentation(raw) <= in.indent) break;
        rest += '#';
        rest += body_line_text(raw);
        state.skip_lines.insert(i);
    }
    return i;
}

// The hint for a definition left empty because its intended body was written unindented
// after a `#`, which makes that line a comment.
std::optional<std::string> empty_body_hint(std::string_view name, const std::string& rest,
                                           const ParseState& state, std::size_t next) {
    if (!rest.empty() || next >= state.lines.size()) return std::nullopt;
    const std::string_view text = text::strip(state.lines[next].text);
    if (!text.starts_with('#')) return std::nullopt;
    return msg::empty_body_hint(name, state.lines[next].number, text);
}

// Rebuilds the blocks of a body: an `if` or a `for` takes every later statement until an
// `else` switches its `if` to the else part and closes the blocks opened after that `if`.
class BodyAssembly {
  public:
    // False when the `else` has no open `if` to belong to.
    bool open_else() {
        for (std::size_t i = open_.size(); i-- > 0;) {
            if (open_[i].node->kind() != StmtKind::IF || open_[i].in_else) continue;
            open_[i].in_else = true;
            open_.resize(i + 1);
            return true;
        }
        return false;
    }

    void append(NodePtr node) {
        NodeList& target = open_.empty()          ? *body_
                           : open_.back().in_else ? open_.back().node->open_else_body()
                                                  : open_.back().node->open_body();
        target.push_back(node);
        const StmtKind kind = node->kind();
        if (kind == StmtKind::IF || kind == StmtKind::FOR_N || kind == StmtKind::FOR_C)
            open_.push_back({node.get(), false});
    }

    NodeListPtr body() const { return body_; }

  private:
    struct Open {
        Node* node;
        bool in_else;
    };
    std::shared_ptr<NodeList> body_ = new_node_list();
    std::vector<Open> open_;
};

// The body's statements, or the text of the first piece that failed.
std::variant<NodeListPtr, std::string> assemble_body(std::string_view rest, int line,
                                                     const ParseState& state) {
    BodyAssembly assembly;
    for (std::string_view piece : HashPieces(rest)) {
        InlineResult r = _parse_inline_stmt(piece, line, state.flags.sm, state.imported_libs);
        if (r.message) return std::move(*r.message);
        if (!r.node) continue;
        if (r.node->kind() != StmtKind::ELSE) {
            assembly.append(std::move(r.node));
        } else if (!assembly.open_else()) {
            return std::string(msg::ELSE_WITHOUT_IF);
        }
    }
    return assembly.body();
}

RowResult faults(std::vector<std::string> messages) {
    RowResult r;
    r.kind = RowResult::Kind::fault;
    r.messages = std::move(messages);
    return r;
}

}  // namespace

NodePtr parse_wait(std::string_view text, int line) {
    Match m;
    if (text.size() < 4 || text::ascii_lower(text.substr(0, 4)) != "wait" ||
        !WAIT_RE().match(text, m))
        return nullptr;
    return Node::make(StmtKind::WAIT, line, {{"seconds", Value(fraction_from_digits(m[1]))}});
}

RowResult parse_definition_line(const LineInput& in, ParseState& state) {
    if (!in.text.starts_with("/def/")) return RowResult::pass();
    const auto head = definition_head(in.text);
    if (!head) return RowResult::fault(msg::definition_form(in.text));
    const std::string_view name = head->first;
    std::string_view after_name = head->second;
    Value params = take_parameters(after_name);
    std::string rest(after_name);
    const std::size_t next = take_body_lines(in, state, rest);
    std::vector<std::string> messages;
    if (auto hint = empty_body_hint(name, rest, state, next)) messages.push_back(std::move(*hint));

    auto body = assemble_body(rest, in.number, state);
    if (auto* failed = std::get_if<std::string>(&body))
        return faults({msg::body_statement_failed(name, in.number, *failed)});
    NodeListPtr statements = std::get<NodeListPtr>(std::move(body));
    if (statements->empty()) {
        messages.push_back(msg::definition_without_body(name));
        return faults(std::move(messages));
    }
    NodePtr definition =
        make_statement(StmtKind::FUNC_DEF, in.number, {field::NAME, kept_text(name)},
                       {field::PARAMS, std::move(params)});
    definition->set_body(std::move(statements));
    return RowResult::ok(std::move(definition));
}

CallForm parse_call(std::string_view text, int line) {
    const auto head = call_head(text);
    if (!head) return {nullptr, CallForm::Fault::form, {}};
    auto args = std::make_shared<Dict>();
    std::string_view rest = text::strip(head->second);
    while (!rest.empty()) {
        const auto arg = argument_at(rest);
        if (!arg) return {nullptr, CallForm::Fault::arguments, rest};
        args->set(arg->name, kept_text(text::strip(arg->value)));
        rest = text::strip(rest.substr(arg->end));
    }
    NodePtr node = make_statement(StmtKind::FUNC_CALL, line, {field::NAME, kept_text(head->first)},
                                  {field::ARGS, Value(std::move(args))});
    return {std::move(node), CallForm::Fault::none, {}};
}

RowResult parse_wait_line(const LineInput& in, ParseState&) {
    NodePtr node = parse_wait(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult parse_call_line(const LineInput& in, ParseState&) {
    if (!in.text.starts_with("def ")) return RowResult::pass();
    CallForm c = parse_call(in.text, in.number);
    switch (c.fault) {
        case CallForm::Fault::none:
            return RowResult::ok(std::move(c.node));
        case CallForm::Fault::form:
            return RowResult::fault(msg::call_form(in.text));
        case CallForm::Fault::arguments:
            return RowResult::fault(msg::call_arguments(c.rest));
    }
    return RowResult::pass();
}

}  // namespace vok
