// Every colour of the workbench's own widgets, named once. The stage's button colours are the
// program's and live with the stage.
#pragma once

#include <QColor>
#include <QString>

namespace vok::ui::palette {

inline constexpr QRgb WINDOW = 0x1e1e1e;       // window, main area, project panel, editor
inline constexpr QRgb BAR = 0x252526;          // toolbar, column titles, gutter
inline constexpr QRgb TITLE = 0x569cd6;        // "VOK" in the toolbar
inline constexpr QRgb SUBTITLE = 0x6a9955;     // the version line
inline constexpr QRgb MUTED = 0x888888;        // the file name, column titles
inline constexpr QRgb TEXT = 0xd4d4d4;         // code, the tree, the output pane
inline constexpr QRgb GUTTER_TEXT = 0x555555;  // line numbers
inline constexpr QRgb EDITOR_SELECTION = 0x264f78;
// The editor's insertion cursor; its code is TEXT, given to every line by its colouring.
inline constexpr QRgb EDITOR_CURSOR = 0xffffff;
inline constexpr QRgb TREE_SELECTION = 0x094771;
inline constexpr QRgb OUTPUT = 0x1a1a2e;  // the output pane's background
inline constexpr QRgb STAGE = 0x0e0e1a;   // the stage's background
inline constexpr QRgb STATUS_BAR = 0x007acc;
inline constexpr QRgb WHITE = 0xffffff;

// The output pane's line colours.
inline constexpr QRgb LINE_ERROR = 0xf44747;
inline constexpr QRgb LINE_SUCCESS = 0x6a9955;
inline constexpr QRgb LINE_INFO = 0x888888;
// Printed colours 30..37, in order.
inline constexpr QRgb PRINTED[8] = {0xc0c0c0, 0xf44747, 0x6a9955, 0xdcdcaa,
                                    0x569cd6, 0xc586c0, 0x4ec9b0, 0xc0c0c0};

struct ButtonColors {
    QRgb background;
    QRgb text;
    QRgb pressed_background;
    QRgb pressed_text;
};

inline constexpr ButtonColors STANDARD_BUTTON{0x3c3c3c, 0xcccccc, 0x4e4e4e, WHITE};
inline constexpr ButtonColors RUN_BUTTON{0x0e6b27, WHITE, 0x148b34, WHITE};
inline constexpr ButtonColors QUICK_RUN_BUTTON{0x7c3aed, WHITE, 0x8b5cf6, WHITE};
inline constexpr ButtonColors STOP_BUTTON{0xb3261e, WHITE, 0xd13b32, WHITE};
inline constexpr ButtonColors EXIT_BUTTON{0xf44747, WHITE, 0xff6b6b, WHITE};
inline constexpr ButtonColors HEADER_BUTTON{BAR, 0xcccccc, 0x4e4e4e, WHITE};

// Popup windows: their lines, the two-state label and their buttons, on the WINDOW background.
inline constexpr QRgb POPUP_MAIN_TEXT = 0xe2e8f0;       // a main line
inline constexpr QRgb POPUP_SECONDARY_TEXT = 0x9ca3af;  // a secondary line
inline constexpr QRgb POPUP_TOGGLE_TEXT = 0xfbbf24;     // the two-state label
inline constexpr ButtonColors POPUP_BUTTON{0x10b981, WHITE, 0x059669, WHITE};
inline constexpr ButtonColors POPUP_TOGGLE_BUTTON{0x374151, WHITE, 0x4b5563, WHITE};

// "#rrggbb", for style sheets.
inline QString css(QRgb rgb) {
    return QColor(rgb).name();
}

// The code editor's colouring tags, in their order (where two cover a character, the later
// one's colour shows): entry, bot, item, def, print, wait, import, move, hide, show, ctrl,
// str, err.
inline constexpr QRgb CODE_TAGS[13] = {0x4ec9b0, 0xc586c0, 0xb5cea8, 0xdcdcaa, 0x569cd6,
                                       0x6a9955, 0xce9178, 0x9cdcfe, 0xb5cea8, 0x4ec9b0,
                                       0xc586c0, 0xce9178, 0xf44747};

// The completion list: its window, rows and border (the selected row is TREE_SELECTION).
inline constexpr QRgb SUGGEST_LIST = 0x2d2d2d;
inline constexpr QRgb SUGGEST_BORDER = 0x3c3c3c;

// The update windows.
inline constexpr QRgb NEW_VERSION = 0x4ec9b0;  // "🎉 发现新版本 v…"
inline constexpr QRgb TEXT_BOX = BAR;          // their text boxes

}  // namespace vok::ui::palette
