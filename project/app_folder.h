// The workbench's own folders: the one its program sits in, which is the project folder at
// start-up, and the one that keeps the pin list. The pin list lives beside the program where
// that folder can be written to; an installation the user may not change (Program Files, /usr)
// keeps it in the user's own data folder instead.
#pragma once

#include <QString>

namespace vok::project {

// The folder of the running workbench program.
QString application_folder();

// The full path of `.vok_pinned.txt`.
QString _pinned_path();

}  // namespace vok::project
