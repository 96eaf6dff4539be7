#include "interpreter/host_calls.h"

#include <array>

#include "interpreter/exec.h"

namespace vok {

namespace {

// Spelled as `MusicAction` counts.
constexpr std::array<std::string_view, 4> MUSIC_ACTION_NAMES = {"play", "volume", "speed", "die"};

Value color_value(std::optional<int> color) {
    return color ? Value(*color) : Value();
}

// Anything but a small integer counts as no colour, so a wrong argument from a program does not
// raise an error here.
std::optional<int> color_of(const Value& v) {
    if (v.is_small()) return static_cast<int>(v.as_small());
    return std::nullopt;
}

// A missing argument reads as empty text, so calling an entry with too few arguments never indexes
// past the span.
std::string text_arg(std::span<const Value> args, std::size_t i) {
    return i < args.size() ? text_or_empty(args[i]) : std::string();
}

// A music command from an action's spelling and the mapping that goes with it; none for an
// action no statement makes, which a typed host has no way to hear.
std::optional<MusicCommand> music_command(const std::string& action, const Value& data) {
    const std::optional<MusicAction> known = music_action_from_name(action);
    if (!known) return std::nullopt;
    MusicCommand command{*known, {}, std::nullopt};
    if (!data.is_dict()) return command;
    command.file = text_or_empty(data.dict().get("file"));
    const Value value = data.dict().get("value");
    if (value.is_small()) command.value = static_cast<double>(value.as_small());
    if (value.is_fraction()) command.value = value.as_fraction();
    return command;
}

// The entry of `key` when it holds a callable, as a value that keeps it alive.
Value callable_entry(const Dict* entries, std::string_view key) {
    if (!entries) return Value();
    const Value* v = entries->find(key);
    return v && v->is_callable() ? *v : Value();
}

// Serves the callbacks whose typed function already has the type that `from_entry` returns. Input,
// key reading and music differ in a result or argument type and are settled by hand below.
template <class Typed, class FromEntry>
auto settle(const Typed& typed, const Dict* entries, std::string_view key, FromEntry from_entry)
    -> decltype(from_entry(Value())) {
    using Result = decltype(from_entry(Value()));
    // An empty function tests false and falls through to the entry. With neither, the result is an
    // empty function, so callers must test it before calling.
    if (typed) return Result(typed);
    Value entry = callable_entry(entries, key);
    return entry.is_callable() ? from_entry(std::move(entry)) : Result();
}

}  // namespace

std::string_view music_action_name(MusicAction action) {
    return MUSIC_ACTION_NAMES[static_cast<std::size_t>(action)];
}

std::optional<MusicAction> music_action_from_name(std::string_view name) {
    for (std::size_t i = 0; i < MUSIC_ACTION_NAMES.size(); ++i)
        if (MUSIC_ACTION_NAMES[i] == name) return static_cast<MusicAction>(i);
    return std::nullopt;
}

HostCalls resolve_host_calls(const HostCallbacks& typed, const Dict* entries) {
    HostCalls calls;
    calls.print = settle(typed.print, entries, "_print_cb", [](Value cb) {
        return std::function<void(const std::string&, std::optional<int>)>(
            [cb](const std::string& text, std::optional<int> color) {
                const Value args[] = {Value(text), color_value(color)};
                cb.callable().call(args);
            });
    });
    if (typed.input) {
        calls.input = [f = typed.input](const std::string& prompt) { return Value(f(prompt)); };
    } else if (Value cb = callable_entry(entries, "_input_cb"); cb.is_callable()) {
        calls.input = [cb](const std::string& prompt) {
            const Value args[] = {Value(prompt)};
            return cb.callable().call(args);
        };
    }
    const auto no_arguments = [](Value cb) {
        return std::function<void()>([cb] { cb.callable().call({}); });
    };
    calls.key_start = settle(typed.key_start, entries, "_key_start_cb", no_arguments);
    calls.key_stop = settle(typed.key_stop, entries, "_key_stop_cb", no_arguments);
    if (typed.key_read) {
        calls.key_read = [f = typed.key_read] { return Value(f()); };
    } else if (Value cb = callable_entry(entries, "_key_read_cb"); cb.is_callable()) {
        calls.key_read = [cb] { return cb.callable().call({}); };
    }
    if (typed.music) {
        calls.music = [f = typed.music](const std::string& action, const DictPtr& data) {
            if (auto command = music_command(action, Value(data))) f(*command);
        };
    } else if (Value cb = callable_entry(entries, "_music_cb"); cb.is_callable()) {
        calls.music = [cb](const std::string& action, const DictPtr& data) {
            const Value args[] = {Value(action), Value(data)};
            cb.callable().call(args);
        };
    }
    return calls;
}

void put_callback_entries(Dict& env, const HostCallbacks& typed) {
    if (const auto f = typed.print)
        env.set("_print_cb", Value::callable([f](std::span<const Value> args) {
                    f(text_arg(args, 0), args.size() > 1 ? color_of(args[1]) : std::nullopt);
                    return Value();
                }));
    if (const auto f = typed.input)
        env.set("_input_cb", Value::callable([f](std::span<const Value> args) {
                    return Value(f(text_arg(args, 0)));
                }));
    const auto no_arguments = [](std::function<void()> f) {
        return Value::callable([f](std::span<const Value>) {
            f();
            return Value();
        });
    };
    if (typed.key_start) env.set("_key_start_cb", no_arguments(typed.key_start));
    if (typed.key_stop) env.set("_key_stop_cb", no_arguments(typed.key_stop));
    if (const auto f = typed.key_read)
        env.set("_key_read_cb",
                Value::callable([f](std::span<const Value>) { return Value(f()); }));
    if (const auto f = typed.music)
        env.set("_music_cb", Value::callable([f](std::span<const Value> args) {
                    const Value data = args.size() > 1 ? args[1] : Value();
                    if (auto command = music_command(text_arg(args, 0), data)) f(*command);
                    return Value();
                }));
}

}  // namespace vok
