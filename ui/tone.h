// The output pane's styles for the workbench's own lines, as a type: status lines are never
// told apart by a string tag.
#pragma once

namespace vok::ui {

enum class Tone {
    plain,    // the pane's own colour
    info,     // status lines and notices
    success,  // a run that went well
    error,    // diagnostics and failures
};

}  // namespace vok::ui
