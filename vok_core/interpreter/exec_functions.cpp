// Function definitions and calls.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "interpreter/condition.h"
#include "interpreter/counting_step.h"
#include "interpreter/dispatch.h"
#include "interpreter/exec_rules.h"
#include "interpreter/expr.h"
#include "model/messages.h"
#include "vok/printing.h"

namespace vok {

namespace {

// How deep calls may nest. A function that calls itself without end stops here with a clear
// message instead of exhausting the run thread's stack; a few hundred levels of legitimate
// recursion stay well inside it.
constexpr int MAX_CALL_DEPTH = 1000;

const std::size_t FUNCS_HASH = Dict::hash_of("__funcs__");
const std::size_t PARAMS_HASH = Dict::hash_of("params");
const List NO_PARAMS;  // what a definition without a parameter list declares

// The function table, made on first use.
Dict& function_table(Dict& env) {
    Value* table = env.find("__funcs__", FUNCS_HASH);
    if (!table || !table->is_dict()) {
        env.set("__funcs__", FUNCS_HASH, Value::new_dict());
        table = env.find("__funcs__", FUNCS_HASH);
    }
    return table->dict();
}

// Whether a call site decides its callee's guard before binding (see list_to_run): while that
// pays. A guard that fails spares the whole call; one that holds only moves its test ahead of
// the binding, at a small cost. A site spends credit on every guard that holds and earns more on
// every one that fails; one that has spent it all (its guards keep holding, as the call that
// recurses does) stops asking for good. Shared by the threads that run the call: a lost update
// only moves when the site stops.
class GuardCredit {
  public:
    bool worth_deciding() const { return credit_.load(std::memory_order_relaxed) != 0; }
    // The guard failed, and the call was spared.
    void spared() {
        const std::uint32_t credit = credit_.load(std::memory_order_relaxed);
        credit_.store(std::min(credit + SPARED, MOST), std::memory_order_relaxed);
    }
    // The guard held: its test moved ahead of the binding.
    void moved() {
        const std::uint32_t credit = credit_.load(std::memory_order_relaxed);
        credit_.store(credit > 0 ? credit - 1 : 0, std::memory_order_relaxed);
    }
    // The callee has no guard the site can decide.
    void spent() { credit_.store(0, std::memory_order_relaxed); }

  private:
    static constexpr std::uint32_t SPARED = 4;  // a spared call is worth many moved tests
    static constexpr std::uint32_t MOST = 64;
    std::atomic<std::uint32_t> credit_{MOST};
};

// A call's name and arguments, each argument an expression prepared once.
struct PreparedCall : Prepared {
    struct Argument {
        NameRef parameter;
        std::unique_ptr<PreparedExpr> value;
        // What nearly every call passes, read without asking `import vok-if` or walking a
        // form: a name or a literal that reads the same either way.
        enum class Source : std::uint8_t { evaluated, name, literal } source = Source::evaluated;
        // The name is a parameter an argument before this one binds: read once that is bound.
        bool reads_bound_parameter = false;
        NameRef name;
        Value literal;
        // The value in place, or null when the argument needs evaluating (or names nothing).
        const Value* in_place(const Dict& env) const {
            if (source == Source::name) return name.in(env);
            if (source == Source::literal) return &literal;
            return value->in_place(env);
        }
    };
    std::string name;
    std::size_t hash = 0;
    Dict::Hint hint;         // where the name sits in the function table
    Dict::Hint table_hint;   // where the function table sits in the environment
    Dict::Hint params_hint;  // where a definition keeps its parameter list
    std::vector<Argument> arguments;
    std::size_t argument_count = 0;
    // The layout of the fields of the definition last found to declare every argument, so
    // that calling it again skips the check.
    mutable std::atomic<std::uint64_t> checked_layout{0};
    // Every argument a name or a literal (evaluating one reads what the bindings before it left)
    // and no parameter `import vok-if`'s flag: a guard of the definition called can be decided
    // before binding (see list_to_run).
    bool guard_decidable = false;
    std::vector<const NameRef*> name_sources;  // the names the arguments read, in order
    // The name a guard of the definition called reads (below NAME_BITS) and the argument that
    // binds it (above), as one word for the threads that run the call; 0 before the first.
    static constexpr std::uint64_t NAME_BITS = (std::uint64_t{1} << 48) - 1;
    static constexpr int INDEX_SHIFT = 48;
    static constexpr std::size_t NOT_BOUND = 0xffff;
    mutable std::atomic<std::uint64_t> guard_argument{0};
    mutable GuardCredit guard_credit;
};

[[gnu::noinline]] std::unique_ptr<const Prepared> prepare_call(const Node& call) {
    auto p = std::make_unique<PreparedCall>();
    p->name = text_or_empty(call.get("name"));
    p->hash = Dict::hash_of(p->name);
    const Value args = call.get("args");
    if (args.is_dict())
        args.dict().for_each([&](const std::string& param, const Value& text) {
            PreparedCall::Argument& argument = p->arguments.emplace_back();
            argument.parameter = NameRef(param);
            argument.value = std::make_unique<PreparedExpr>(text_or_empty(text));
            if (const ExprPtr plain = argument.value->plain_form()) {
                const bool literal = plain->kind == Expr::Kind::literal;
                argument.source = literal ? PreparedCall::Argument::Source::literal
                                          : PreparedCall::Argument::Source::name;
                if (literal)
                    argument.literal = plain->value;
                else
                    argument.name = NameRef(plain->name);
            }
        });
    p->argument_count = p->arguments.size();
    bool all_plain = true;
    bool binds_vokif = false;  // a parameter named as the flag conditions read
    for (auto argument = p->arguments.begin(); argument != p->arguments.end(); ++argument) {
        all_plain &= argument->source != PreparedCall::Argument::Source::evaluated;
        if (argument->source == PreparedCall::Argument::Source::name)
            p->name_sources.push_back(&argument->name);
        binds_vokif |= argument->parameter.text == detail::VOKIF_NAME;
        argument->reads_bound_parameter =
            argument->source == PreparedCall::Argument::Source::name &&
            std::any_of(p->arguments.begin(), argument, [&](const PreparedCall::Argument& before) {
                return before.parameter.text == argument->name.text;
            });
    }
    p->guard_decidable = all_plain && !binds_vokif && p->argument_count < PreparedCall::NOT_BOUND;
    return p;
}

// Puts one parameter back by its name: the body moved the entries, or a library erased it.
[[gnu::noinline]] void restore_by_name(Dict& env, SavedParameter& s) {
    const NameRef& p = *s.parameter;
    if (s.had_value)
        p.entry(env).move_from_aside(s.old);
    else
        env.erase(p.text, p.hash, p.hint);  // none was saved: the parameter hid nothing
}

// Puts one parameter back by any way but the plain one: by name, or erased, or over a value on
// the heap, whose letting go may run what changes the entries.
[[gnu::noinline]] void restore_generally(Dict& env, SavedParameter& s, Value* entry) {
    if (!entry)
        restore_by_name(env, s);
    else if (s.had_value)
        entry->move_from_aside(s.old);
    else
        Dict::Places(env).erase_at(s.place);
}

// Puts back the parameters bound since the stack of saved ones was `base` long, innermost
// first, each where it was bound while the entries stand where they stood then.
[[gnu::always_inline]] inline void restore_parameters(Exec& exec, std::size_t base) {
    auto guard = exec.lock();
    Dict& env = *exec.env;
    auto& saved = exec.saved_parameters;
    Dict::Places places(env);
    for (std::size_t n = saved.size(); n-- > base;) {
        SavedParameter& s = saved[n];
        Value* entry = places.at(s.place);
        if (entry && entry->is_inline()) [[likely]] {  // it lets go of nothing
            if (s.had_value)
                entry->move_from_aside(s.old);
            else
                places.erase_at(s.place);
            continue;
        }
        restore_generally(env, s, entry);
        places = Dict::Places(env);
    }
    saved.drop_to(base);
}

// Binds one parameter, saving what it hides. Called with the host lock held; `value` is a
// copy, since binding may move the entries of the environment it came from.
void bind(const NameRef& parameter, Value value, Exec& exec) {
    bool added = false;
    Value& slot = parameter.entry(*exec.env, added);
    exec.saved_parameters.push(parameter, parameter.hint.get(), !added).old.move_in(slot);
    slot = std::move(value);
}

// Binds a parameter to a value that stands in the environment or in the call; false, with the
// environment as it was, when the argument needs evaluating. The value is found once the
// parameter's entry is made, since making it may move the entries; it may also be the
// parameter's own (`/k=k`), which is then copied from where it was saved.
[[gnu::always_inline]] inline bool bind_in_place(const PreparedCall::Argument& argument, Dict& env,
                                                 SavedParameters& saved_parameters) {
    const NameRef& parameter = argument.parameter;
    bool added;  // set by every lookup
    Value& slot = env.find_or_revive(parameter.text, parameter.hash, parameter.hint, added);
    const Value* value = argument.in_place(env);
    if (!value) [[unlikely]] {
        if (added)
            env.erase(std::string_view(argument.parameter.text), argument.parameter.hash,
                      argument.parameter.hint);
        return false;
    }
    // The hint now names the entry (it is renewed by every lookup that misses), or, when another
    // run of the same statement changed it since, a place of another mapping, which the end of
    // the call tells apart.
    SavedParameter& saved =
        saved_parameters.push_into_room(parameter, parameter.hint.get(), !added);
    saved.old.move_in(slot);  // a new place holds none, and so does the slot after
    slot.copy_in(value == &slot ? saved.old : *value);
    return true;
}

// The saved parameters of the calls a call in tail position ends with: each of those calls
// ends, and puts its parameters back, the moment the tail call does, with nothing run between.
class TailChain {
  public:
    // The saved places from `from` up to `to`; none when the two are equal.
    TailChain(const SavedParameters& saved, std::size_t from, std::size_t to)
        : saved_(saved), from_(from), to_(to), next_(from) {}
    bool empty() const { return from_ == to_; }
    // Whether a parameter at the place `place` (of the present layout) is saved in the chain.
    // A recursive call names its parameters in the order its first call saved them, so the
    // search starts after the last one found.
    bool saves(Dict::Place place) {
        const SavedParameter* const first = saved_.data();
        for (std::size_t n = next_; n < to_; ++n)
            if (first[n].place == place) return found(n);  // a place holds one name per layout
        for (std::size_t n = from_; n < next_; ++n)
            if (first[n].place == place) return found(n);
        return false;
    }

  private:
    bool found(std::size_t n) {
        next_ = n + 1;
        return true;
    }
    const SavedParameters& saved_;
    std::size_t from_;
    std::size_t to_;
    std::size_t next_;  // where the search starts
};

// How a parameter was bound at the places: into the next saved place, or over the value of a
// call of the tail chain, which puts back what that value hid; or not at all.
enum class Bound : std::uint8_t { no, saved, over_tail };

// An argument the places cannot bind: a parameter brought back for it at `place` is erased
// again, so that the general way finds the environment as it was.
[[gnu::noinline]] Bound not_bound_at_places(const Dict::Places& places, Dict::Place place,
                                            bool revived) {
    if (revived) places.erase_at(place);
    return Bound::no;
}

// Binds a parameter that has a live entry, or an erased one in the last place, to a literal or
// to a name's value, both found at the places as they stand, into the saved place `record`;
// `Bound::no`, with nothing changed, for every other argument. A parameter the tail chain saved
// that holds an inline value is overwritten instead, with nothing saved: its value would be put
// back only to be replaced at once. It adds no entry and lets go of no value, so the places stay
// as they are.
[[gnu::always_inline]] inline Bound bind_at_places(const PreparedCall::Argument& argument,
                                                   const Dict::Places& places, TailChain& tail,
                                                   SavedParameter& record) {
    using Source = PreparedCall::Argument::Source;
    bool added;  // set by every lookup
    const Dict::Place place = argument.parameter.hint.get();
    Value* slot = places.live_or_revived(place, added);
    if (!slot) return Bound::no;
    const Value* value = &argument.literal;
    if (argument.source == Source::name) {
        value = places.live(argument.name.hint);
        if (!value) [[unlikely]]
            return not_bound_at_places(places, place, added);
    } else if (argument.source != Source::literal) {
        return not_bound_at_places(places, place, added);
    }
    if (!tail.empty() && !added && slot->is_inline() && tail.saves(place)) {
        if (value != slot) slot->copy_in(*value);
        return Bound::over_tail;
    }
    record.parameter = &argument.parameter;
    record.place = place;
    record.had_value = !added;
    record.old.move_in(*slot);  // the place past the top held none
    slot->copy_in(value == slot ? record.old : *value);
    return Bound::saved;
}

bool has_parameter(const List& params, std::string_view name) {
    for (const Value& p : params)
        if (p.is_text() && p.text() == name) return true;
    return false;
}

std::string parameter_list(const List& params) {
    return params.empty() ? std::string(msg::NO_PARAMETERS) : printed_form(Value::new_list(params));
}

[[gnu::noinline]] std::string no_such_parameter(const PreparedCall& call,
                                                const PreparedCall::Argument& argument,
                                                const List& declared) {
    return msg::function_has_no_parameter(call.name, argument.parameter.text,
                                          parameter_list(declared));
}

// An argument that is more than a name or a literal.
[[gnu::noinline]] Outcome bind_evaluated(const PreparedCall& call,
                                         const PreparedCall::Argument& argument, Exec& exec) {
    EvalResult r = argument.value->evaluate(*exec.env);
    if (!r.ok())
        return Outcome::error(msg::argument_failed(call.name, argument.parameter.text, *r.error));
    bind(argument.parameter, std::move(r.value), exec);
    return Outcome::ok();
}

// The parameters a definition declares.
const List& declared_parameters(const PreparedCall& call, const Node& def) {
    const Value* params_value = def.fields().find("params", PARAMS_HASH, call.params_hint);
    return params_value && params_value->is_list() ? params_value->list() : NO_PARAMS;
}

// Whether the definition was found to declare every argument the last time the call met it:
// its fields have the layout they had then, which they lose when any field changes.
[[gnu::always_inline]] inline bool declared_before(const PreparedCall& call, const Node& def) {
    return call.checked_layout.load(std::memory_order_relaxed) == def.fields().layout();
}

// The error of the first argument the definition has no parameter for; remembers a definition
// that declares them all.
[[gnu::noinline]] Outcome check_declared(const PreparedCall& call, const Node& def) {
    const List& declared = declared_parameters(call, def);
    for (const auto& argument : call.arguments)
        if (!has_parameter(declared, argument.parameter.text))
            return Outcome::error(no_such_parameter(call, argument, declared));
    call.checked_layout.store(def.fields().layout(), std::memory_order_relaxed);
    return Outcome::ok();
}

[[gnu::noinline]] Outcome not_defined(const PreparedCall& call) {
    return Outcome::error(msg::function_not_defined(call.name));
}

[[gnu::noinline]] Outcome nested_too_deeply() {
    return Outcome::failure(msg::calls_nested_too_deeply(MAX_CALL_DEPTH));
}

// The definition a call names, looked up when the call runs: a later definition replaces it.
// Null when there is none. One the run's table of called definitions cannot hold is kept
// beside the calls under way until this call ends.
[[gnu::noinline]] void keep_definition(Exec& exec, const NodePtr& definition) {
    exec.kept_definitions.push_back({exec.call_depth, definition});
}

[[gnu::always_inline]] inline const Node* definition_of(const PreparedCall& call, Exec& exec) {
    const Value* table = exec.env->find("__funcs__", FUNCS_HASH, call.table_hint);
    const Value* found =
        table && table->is_dict() ? table->dict().find(call.name, call.hash, call.hint) : nullptr;
    if (!found || !found->is_node()) return nullptr;
    const NodePtr& definition = found->node();
    if (!exec.called.hold(definition)) [[unlikely]]
        keep_definition(exec, definition);
    return definition.get();
}

// Which argument binds `name`, or NOT_BOUND; remembered for the name the call asked about last
// (a guard's name stays where its prepared condition keeps it).
std::size_t argument_binding(const PreparedCall& call, const NameRef& name) {
    const std::uint64_t last = call.guard_argument.load(std::memory_order_relaxed);
    if ((last & PreparedCall::NAME_BITS) == reinterpret_cast<std::uintptr_t>(&name))
        return static_cast<std::size_t>(last >> PreparedCall::INDEX_SHIFT);
    std::size_t index = PreparedCall::NOT_BOUND;
    for (std::size_t n = 0; n < call.argument_count; ++n)
        if (call.arguments[n].parameter.text == name.text) index = n;
    const auto address = reinterpret_cast<std::uintptr_t>(&name);
    if ((address & ~PreparedCall::NAME_BITS) == 0)
        call.guard_argument.store(address | std::uint64_t{index} << PreparedCall::INDEX_SHIFT,
                                  std::memory_order_relaxed);
    return index;
}

// The value `name` holds once the call has bound its arguments: the argument's when one binds
// it, else the present one. Null when only binding tells: an argument to evaluate, or one that
// reads a parameter bound before it.
const Value* value_once_bound(const PreparedCall& call, const NameRef& name, const Dict& env) {
    using Source = PreparedCall::Argument::Source;
    const std::size_t index = argument_binding(call, name);
    if (index == PreparedCall::NOT_BOUND) return name.in(env);
    const PreparedCall::Argument& argument = call.arguments[index];
    if (argument.source == Source::literal) return &argument.literal;
    if (argument.source != Source::name || argument.reads_bound_parameter) return nullptr;
    return argument.name.in(env);
}

// Whether every argument, each a literal or a name, binds without fail: every name has a value.
bool binds_without_fail(Dict& env, const PreparedCall& call) {
    const Dict::Places places(env);
    for (const NameRef* name : call.name_sources)
        if (!places.live(name->hint) && !name->in(env)) return false;
    return true;
}

// What a call reads of the definition it found, made at the definition's first call: the
// guard of a body that is one `if` without `else` (`if n > 0:`, as a recursive function's is),
// which the call may decide before binding. A definition's lists are fixed once it is parsed.
struct PreparedDefinition : Prepared {
    const NodeList* body = nullptr;
    const PreparedCondition* guard = nullptr;  // null for any other body
    const NodeList* guarded = nullptr;         // the guard's branch
};

[[gnu::noinline]] std::unique_ptr<const Prepared> prepare_definition(const Node& definition) {
    auto p = std::make_unique<PreparedDefinition>();
    p->body = definition.body_list();
    const NodeList& body = *p->body;
    if (body.size() == 1 && body.front()->kind() == StmtKind::IF &&
        body.front()->else_body_list()->empty()) {
        p->guard = &if_condition(*body.front());
        p->guarded = body.front()->body_list();
    }
    return p;
}

// The prepared form of a definition a call found; null for a statement of another kind that a
// library put in the function table.
[[gnu::always_inline]] inline const PreparedDefinition* prepared_definition(const Node& callee) {
    if (callee.kind() != StmtKind::FUNC_DEF) [[unlikely]]
        return nullptr;
    return &prepared<PreparedDefinition>(callee, [&] { return prepare_definition(callee); });
}

// What a call of a definition with a guard runs, decided before it binds its arguments: the
// body itself; or, when the guard compares a name with a small whole number, the branch it takes
// once they are bound, or null (when `may_skip`) when it takes none and binding would fail
// nowhere, so that the call has nothing to do. Lock held.
[[gnu::noinline]] const NodeList* list_to_run(const PreparedCall& call,
                                              const PreparedDefinition& definition, Dict& env,
                                              bool may_skip) {
    const NodeList* const body = definition.body;
    if (!call.guard_decidable) return call.guard_credit.spent(), body;
    const FlatComparison& flat = definition.guard->flat_for(env);
    const NameRef* name = flat.name_against_number();
    const Value* value = name ? value_once_bound(call, *name, env) : nullptr;
    if (!value || !value->is_small()) return call.guard_credit.spent(), body;
    if (flat.decide_for(value->as_small())) return call.guard_credit.moved(), definition.guarded;
    if (!may_skip || !binds_without_fail(env, call)) return body;
    call.guard_credit.spared();
    return nullptr;
}

// Finds the definition and binds the call's arguments in written order, under one hold of the
// lock; `list` is what the call runs once it is found, null when there is nothing to run and
// nothing was bound (see list_to_run). The calls whose parameters were saved from `tail_from` up
// end when this one does (none when it is the call's own base). Every way that fails stays out
// of line.
[[gnu::always_inline]] inline Outcome bind_arguments(const PreparedCall& call, Exec& exec,
                                                     std::size_t tail_from, bool may_skip,
                                                     const NodeList*& list) {
    auto guard = exec.lock();
    const Node* callee = definition_of(call, exec);
    if (!callee) return not_defined(call);
    if (exec.call_depth >= MAX_CALL_DEPTH) return nested_too_deeply();
    if (!declared_before(call, *callee)) [[unlikely]]
        if (Outcome checked = check_declared(call, *callee); !checked.is_ok()) return checked;
    Dict& env = *exec.env;
    if (call.guard_credit.worth_deciding()) [[unlikely]] {
        const PreparedDefinition* definition = prepared_definition(*callee);
        if (definition && definition->guard) {
            list = list_to_run(call, *definition, env, may_skip);
            if (!list) return Outcome::ok();
        } else {
            call.guard_credit.spent();
            list = callee->body_list();
        }
    } else {
        list = callee->body_list();
    }
    SavedParameters& saved = exec.saved_parameters;
    const std::size_t base = saved.size();
    const PreparedCall::Argument* const end = call.arguments.data() + call.argument_count;
    SavedParameter* record = saved.claim(call.argument_count);
    TailChain tail(saved, tail_from, base);
    std::size_t over_tail = 0;  // places claimed for parameters then bound over the tail
    Dict::Places places(env);
    for (const PreparedCall::Argument* argument = call.arguments.data(); argument != end;
         ++argument) {
        const Bound bound = bind_at_places(*argument, places, tail, *record);
        if (bound == Bound::saved) [[likely]] {
            ++record;
            continue;
        }
        if (bound == Bound::over_tail) {
            ++over_tail;
            continue;
        }
        // Every other way may add an entry or grow the stack, and pushes its own place.
        saved.drop_to(saved.index_of(record));
        if (!bind_in_place(*argument, env, saved))
            if (Outcome bound = bind_evaluated(call, *argument, exec); !bound.is_ok()) return bound;
        record = saved.claim(static_cast<std::size_t>(end - argument - 1));
        over_tail = 0;
        places = Dict::Places(env);
    }
    if (over_tail > 0) saved.drop_to(saved.size() - over_tail);
    return Outcome::ok();
}

// Lets go of the definitions kept for the calls from the present depth up.
[[gnu::noinline]] void let_go_of_kept(Exec& exec) {
    auto& kept = exec.kept_definitions;
    while (!kept.empty() && kept.back().first >= exec.call_depth)
        kept.pop_back();
}

// Puts back what the calls from the present depth up bound since `base`, and lets go of the
// definitions kept for them.
[[gnu::always_inline]] inline void end_call(Exec& exec, std::size_t base) {
    if (exec.saved_parameters.size() > base) restore_parameters(exec, base);
    const auto& kept = exec.kept_definitions;
    if (!kept.empty() && kept.back().first >= exec.call_depth) [[unlikely]]
        let_go_of_kept(exec);
}

// A call entered: its definition found, its arguments bound, its depth counted, and the list it
// runs. Null with `failed` saying why, and nothing left bound, when entering fails; null and ok,
// with nothing bound or counted, when the call has nothing to do (when `may_skip`).
struct EnteredCall {
    const NodeList* list;
    Outcome failed;
};
[[gnu::always_inline]] inline EnteredCall enter_call(const Node& node, Exec& exec,
                                                     std::size_t tail_from, bool may_skip) {
    const auto& call = prepared<PreparedCall>(node, [&] { return prepare_call(node); });
    const std::size_t base = exec.saved_parameters.size();
    const NodeList* list = nullptr;
    if (Outcome bound = bind_arguments(call, exec, tail_from, may_skip, list); !bound.is_ok())
        [[unlikely]] {
        end_call(exec, base);
        return {nullptr, bound};
    }
    if (!list) {
        end_call(exec, base);  // lets go of the definition kept for it, if any
        return {nullptr, Outcome::ok()};
    }
    ++exec.call_depth;
    return {list, Outcome::ok()};
}

// Ends a call entered when the saved-parameter stack was `base` long.
[[gnu::always_inline]] inline void leave_call(Exec& exec, std::size_t base) {
    --exec.call_depth;
    end_call(exec, base);
}

// Ends a call that began at `depth`, when the saved-parameter stack was `base` long, and the
// calls in tail position it ended with: what they bound is put back innermost first, as ending
// them one by one would.
[[gnu::always_inline]] inline void leave_tail_chain(Exec& exec, std::size_t base, int depth) {
    exec.call_depth = depth;
    end_call(exec, base);
}

// The calls a walk began and has not ended, innermost last on the run's stack of return
// points. Whatever way the walk leaves, an exception too, they end, their parameters put back.
class CallsUnderWay {
  public:
    explicit CallsUnderWay(Exec& exec) : exec_(exec) {}
    ~CallsUnderWay() {
        if (count_ > 0) [[unlikely]]
            end_all();
    }
    CallsUnderWay(const CallsUnderWay&) = delete;
    CallsUnderWay& operator=(const CallsUnderWay&) = delete;

    std::size_t count() const { return count_; }
    void push(const ReturnPoint& point) {
        exec_.returns.push_back(point);
        ++count_;
    }
    // The innermost call's return point, that call and the calls in tail position in it ended.
    ReturnPoint pop() {
        const ReturnPoint back = exec_.returns.back();
        exec_.returns.pop_back();
        --count_;
        leave_tail_chain(exec_, back.base, back.depth);
        return back;
    }
    // Leaves with `outcome`, every call ended first.
    [[gnu::noinline]] Outcome leave_with(Outcome outcome) {
        end_all();
        return outcome;
    }

  private:
    void end_all() {
        while (count_ > 0)
            pop();
    }
    Exec& exec_;
    std::size_t count_ = 0;
};

}  // namespace

Outcome exec_define(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    // The table holds the statement itself, so later runs and handlers share its body.
    NodePtr self = std::const_pointer_cast<Node>(node.shared_from_this());
    function_table(*exec.env).set(text_or_empty(node.get("name")), Value(std::move(self)));
    return Outcome::ok();
}

Outcome exec_call(const Node& node, Exec& exec) {
    const std::size_t base = exec.saved_parameters.size();
    // Never skipped: running the list checks the stack, which a call with nothing to do still
    // meets here.
    const EnteredCall call = enter_call(node, exec, base, false);
    if (!call.list) return call.failed;
    Outcome outcome = _run_nodes(*call.list, exec);
    leave_call(exec, base);
    return outcome;
}

// A call's body runs in the walk that met the call, which goes back to the statement after it
// when the body ends: however deep calls nest they take no frame of the processor's stack, and
// its predictions of where each return goes stay right. Apart from calls it walks as
// _run_nodes does.
//
// Within a call's body the walk only ever enters the body of a call or the branch of an `if`
// that ends its list, so the list it walks ends the innermost call under way. A call at the end
// of that list ends, when it ends, every call of the innermost one's tail chain too, with nothing
// run between: a parameter they saved need not be saved again, since binding it over their value
// leaves every entry as putting it back would; nor need it have a return point, since going
// back to the end of that list would only end the innermost call.
Outcome _walk_with_calls(const NodePtr* at, const NodePtr* end, Exec& exec, LoopPasses* more) {
    const std::atomic<bool>& interrupt = exec.interrupt_flag;
    CallsUnderWay calls(exec);
    while (true) {
        while (at != end) {
            if (interrupt.load(std::memory_order_relaxed)) [[unlikely]]
                return calls.leave_with(Outcome::interrupt());
            Node& node = **at;
            if (node.kind() == StmtKind::FUNC_CALL) {
                const std::size_t base = exec.saved_parameters.size();
                const bool in_tail = at + 1 == end && calls.count() > 0;
                const std::size_t chain = in_tail ? exec.returns.back().chain : base;
                const EnteredCall call = enter_call(node, exec, chain, true);
                if (!call.list) [[unlikely]] {
                    if (!call.failed.is_ok()) return calls.leave_with(_as_err(**at, call.failed));
                    // Its guard failed: the interrupt is read where its `if` would have read it.
                    if (interrupt.load(std::memory_order_relaxed)) [[unlikely]]
                        return calls.leave_with(Outcome::interrupt());
                    ++at;
                    continue;
                }
                // A call in tail position ends with the innermost one.
                if (!in_tail) calls.push({at + 1, end, base, chain, exec.call_depth - 1});
                at = call.list->data();
                end = at + call.list->size();
                continue;
            }
            if (node.kind() == StmtKind::IF && at + 1 == end) {
                const Branch branch = if_branch_of([at]() -> const Node& { return **at; }, exec);
                if (!branch.failed.is_ok()) [[unlikely]]
                    return calls.leave_with(_as_err(**at, branch.failed));
                if (!branch.list) {
                    at = end;
                    continue;
                }
                at = branch.list->data();
                end = at + branch.list->size();
                continue;
            }
            // A counting step of a run without a lock calls nothing.
            if (node.kind() == StmtKind::ASSIGN && exec.unlocked()) {
                const Prepared* ready = node.prepared();
                if (ready &&
                    count_in_line(*static_cast<const PreparedWithStep*>(ready), *exec.env)) {
                    ++at;
                    continue;
                }
            }
            const Outcome outcome = node.kind() == StmtKind::MOVE
                                        ? _run_move(node, at + 1 < end ? at + 1 : nullptr, exec)
                                        : dispatch(node, exec);
            if (!outcome.is_ok()) [[unlikely]]
                return calls.leave_with(_as_err(**at, outcome));
            ++at;
        }
        if (calls.count() == 0) {
            // The pass ends; a loop of calls runs its next one here rather than in a new walk.
            if (!more || more->left == 0) return Outcome::ok();
            --more->left;
            at = more->begin;
            end = more->end;
            continue;
        }
        // The body of a call this walk runs ended: on with the statement after the call.
        const ReturnPoint back = calls.pop();
        at = back.next;
        end = back.end;
    }
}

}  // namespace vok
