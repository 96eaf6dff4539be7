// X11 key-symbol names ("Return", "BackSpace", "Up", "Shift_L"…) for Qt's key events, whatever
// platform the workbench runs on, so programs read the same names everywhere.
#pragma once

#include <QString>

class QKeyEvent;

namespace vok::run {

// The key's X11 name, or an empty text for a key without one.
QString keysym_name(const QKeyEvent& event);

// Shift, Control, Alt and Caps Lock alone are not recorded.
bool is_left_out_modifier(const QString& name);

}  // namespace vok::run
