// The stage's button colours, which differ from the output pane's colours for the same codes.
#pragma once

#include <QString>

namespace vok::stage {

// "#rrggbb" for a colour code 30..37; any other code gives the green of 32.
QString _color_code_to_hex(int code);

// Each channel c of "#rrggbb" becomes c + (255 − c) × factor, the fraction dropped: the colour
// a button shows while pressed when the program lit buttons up.
QString _brighten(const QString& hex, double factor = 0.25);

}  // namespace vok::stage
