// Running programs and handlers.
//
// `run_vok` parses and runs a program and always answers with the six run results. Hosts keep
// the environment and the button records afterwards and run click and touch handlers with
// `run_handler` (or let a `KeptRun` do it, vok/kept_run.h). Nothing a program does escapes as an
// exception: statement errors, a user interrupt and unexpected failures all come back as
// diagnostics. What a host passes in and gets back is in vok/host.h.
#pragma once

#include <string_view>

#include "vok/host.h"
#include "vok/node.h"

namespace vok {

// `extra_env` holds entries the host wants in the environment; callback entries there
// (`_print_cb` and the like) serve for the callbacks `control` leaves empty.
RunResults run_vok(std::string_view code, const Dict* extra_env = nullptr,
                   const RunControl& control = {});

// Runs a stored handler against a kept environment. Callbacks that `control` leaves empty are
// taken from the environment's entries as they stand when the handler starts. A handler given
// no output list runs nothing and fails.
HandlerResult run_handler(const NodeList& body, const DictPtr& env, HandlerLists lists,
                          const RunControl& control = {});

}  // namespace vok
