// The host's callbacks as a run calls them.
//
// A host gives typed functions (vok/host.h); older hosts and tests put callables into the
// environment instead. A run settles once, when it starts, which function answers each call, so
// a program that later overwrites an environment entry changes nothing. The entries the language
// defines are still put into the environment for programs and libraries to see and call.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "vok/host.h"
#include "vok/value.h"

namespace vok {

struct HostCalls {
    std::function<void(const std::string& text, std::optional<int> color)> print;
    std::function<Value(const std::string& prompt)> input;
    std::function<void()> key_start;
    std::function<void()> key_stop;
    std::function<Value()> key_read;
    // The action and its data mapping: `file` for play, `value` for volume and speed.
    std::function<void(const std::string& action, const DictPtr& data)> music;
};

// The typed callbacks, each missing one taken from a callable entry of `entries` (may be null).
HostCalls resolve_host_calls(const HostCallbacks& typed, const Dict* entries);

// Puts an environment entry (`_print_cb`, `_input_cb`, …) for each typed callback given.
void put_callback_entries(Dict& env, const HostCallbacks& typed);

}  // namespace vok
