// The button record between the statement that declares it and the host that draws it.
//
// A declaration's record and the typed object a host reads from it are made in one place each,
// so that the buttons a host draws before a run (vok/host.h) follow the same rules as the
// records the run makes.
#pragma once

#include "vok/node.h"
#include "vok/stage.h"
#include "vok/value.h"

namespace vok {

// The record a `BUTTON` or `ITEM` statement makes: its fields over the defaults, the
// coordinates whole and on the stage, its click and touch lists. The colour is read as a whole
// number but not checked against the colour range: that is the running declaration's error.
DictPtr declared_record(const Node& declaration);

// A record as the host sees it; a caption naming a variable shows that variable's value in
// `env`, or the name itself when `env` lacks it.
StageObject stage_object(const Dict& record, const Dict& env);

}  // namespace vok
