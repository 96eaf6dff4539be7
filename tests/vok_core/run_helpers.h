// Compact text forms of run results, for test tables.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <span>
#include <string>

#include "vok/vok.h"

namespace vok::testing_helpers {

// Output entries as "text" joined by " | ".
inline std::string shown(const Output& output) {
    std::string out;
    for (const auto& e : output)
        out += (out.empty() ? "" : " | ") + e.text;
    return out;
}

// The lists a handler runs with: its output and the run's buttons.
inline HandlerLists lists_for(Output& out, const ListPtr& buttons) {
    HandlerLists lists;
    lists.output = &out;
    lists.buttons = buttons;
    return lists;
}

// The diagnostics as a host shows them, run together.
inline std::string errors_of(const RunResults& r) {
    std::string out;
    for (const auto& d : r.errors)
        out += display_form(d);
    return out;
}

// Runs `body` below `/being/` (with the host's `extra` entries) and checks what it prints and
// its diagnostics as a host shows them: the one step of every table of whole programs.
inline void expect_run(const std::string& body, const std::string& output,
                       const std::string& errors, const Dict* extra = nullptr) {
    SCOPED_TRACE(body);
    const RunResults r = run_vok("/being/\n" + body, extra);
    EXPECT_EQ(shown(r.output), output);
    EXPECT_EQ(errors_of(r), errors);
}

// A host that interrupts the run once it has printed `prints` lines: give `host` and `control`
// to run_vok.
struct InterruptAfterPrints {
    explicit InterruptAfterPrints(int prints) {
        control.interrupt = &stop;
        host.set("_print_cb", Value::callable([this, prints](std::span<const Value>) {
                     if (++printed == prints) stop = true;
                     return Value();
                 }));
    }
    InterruptAfterPrints(const InterruptAfterPrints&) = delete;
    InterruptAfterPrints& operator=(const InterruptAfterPrints&) = delete;

    std::atomic<bool> stop{false};
    int printed = 0;
    RunControl control;
    Dict host;
};

}  // namespace vok::testing_helpers
