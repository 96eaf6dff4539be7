// Names come from Qt's key code through fixed tables rather than from the platform's own key
// symbols: the same tables serve Windows, X11 and the offscreen test platform. The native codes
// are read only to tell a right-hand modifier from the left-hand one.
#include "run/keys/key_names.h"

#include <QKeyEvent>
#include <array>

namespace vok::run {
namespace {

struct NamedKey {
    int key;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Space, "space"},
    {Qt::Key_Exclam, "exclam"},
    {Qt::Key_QuoteDbl, "quotedbl"},
    {Qt::Key_NumberSign, "numbersign"},
    {Qt::Key_Dollar, "dollar"},
    {Qt::Key_Percent, "percent"},
    {Qt::Key_Ampersand, "ampersand"},
    {Qt::Key_Apostrophe, "apostrophe"},
    {Qt::Key_ParenLeft, "parenleft"},
    {Qt::Key_ParenRight, "parenright"},
    {Qt::Key_Asterisk, "asterisk"},
    {Qt::Key_Plus, "plus"},
    {Qt::Key_Comma, "comma"},
    {Qt::Key_Minus, "minus"},
    {Qt::Key_Period, "period"},
    {Qt::Key_Slash, "slash"},
    {Qt::Key_Colon, "colon"},
    {Qt::Key_Semicolon, "semicolon"},
    {Qt::Key_Less, "less"},
    {Qt::Key_Equal, "equal"},
    {Qt::Key_Greater, "greater"},
    {Qt::Key_Question, "question"},
    {Qt::Key_At, "at"},
    {Qt::Key_BracketLeft, "bracketleft"},
    {Qt::Key_Backslash, "backslash"},
    {Qt::Key_BracketRight, "bracketright"},
    {Qt::Key_AsciiCircum, "asciicircum"},
    {Qt::Key_Underscore, "underscore"},
    {Qt::Key_QuoteLeft, "grave"},
    {Qt::Key_BraceLeft, "braceleft"},
    {Qt::Key_Bar, "bar"},
    {Qt::Key_BraceRight, "braceright"},
    {Qt::Key_AsciiTilde, "asciitilde"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Enter, "KP_Enter"},
    {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "ISO_Left_Tab"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Prior"},
    {Qt::Key_PageDown, "Next"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Clear, "Clear"},
    {Qt::Key_CapsLock, "Caps_Lock"},
    {Qt::Key_NumLock, "Num_Lock"},
    {Qt::Key_ScrollLock, "Scroll_Lock"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_SysReq, "Sys_Req"},
    {Qt::Key_Menu, "Menu"},
    {Qt::Key_Help, "Help"},
    {Qt::Key_AltGr, "ISO_Level3_Shift"},
    {Qt::Key_Multi_key, "Multi_key"},
    {Qt::Key_Mode_switch, "Mode_switch"},
    {Qt::Key_Super_L, "Super_L"},
    {Qt::Key_Super_R, "Super_R"},
    {Qt::Key_Hyper_L, "Hyper_L"},
    {Qt::Key_Hyper_R, "Hyper_R"},
};

// Qt has one code for both keys of a pair. Under X11 the key symbol in nativeVirtualKey (which
// Qt's xcb and wayland back-ends fill in) names the exact key and is looked at first, so these
// Windows values only ever meet Windows events: the right key's scan code with its extended-key
// bit (0x100), or its virtual key. Anything else, e.g. no native codes at all, counts as left.
struct SidedKey {
    int key;
    const char* left;
    const char* right;
    quint32 windows_right_scan_code;
    quint32 windows_right_virtual_key;
};

constexpr SidedKey kSidedKeys[] = {
    {Qt::Key_Shift, "Shift_L", "Shift_R", 0x36, 0xa1},
    {Qt::Key_Control, "Control_L", "Control_R", 0x11d, 0xa3},
    {Qt::Key_Alt, "Alt_L", "Alt_R", 0x138, 0xa5},
    // The Windows logo key; on X11 it normally arrives as Key_Super_L / Key_Super_R instead.
    {Qt::Key_Meta, "Super_L", "Super_R", 0x15c, 0x5c},
};

// X11 modifier key symbols 0xffe1..0xffee, exact whatever Qt made of them.
constexpr std::array<const char*, 14> kX11ModifierNames = {
    "Shift_L", "Shift_R", "Control_L", "Control_R", "Caps_Lock", "Shift_Lock", "Meta_L",
    "Meta_R",  "Alt_L",   "Alt_R",     "Super_L",   "Super_R",   "Hyper_L",    "Hyper_R",
};

QString x11_modifier_name(quint32 keysym) {
    if (keysym < 0xffe1 || keysym > 0xffee) return {};
    return QString::fromLatin1(kX11ModifierNames[keysym - 0xffe1]);
}

QString sided_name(const SidedKey& sided, const QKeyEvent& event) {
    const bool right = event.nativeScanCode() == sided.windows_right_scan_code ||
                       event.nativeVirtualKey() == sided.windows_right_virtual_key;
    return QString::fromLatin1(right ? sided.right : sided.left);
}

// Letters and digits are their own names. Qt reports letters in upper case; X11 names the
// unshifted key in lower case.
QString letter_or_digit_name(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar(key));
    if (key < Qt::Key_A || key > Qt::Key_Z) return {};
    const QChar letter(key);
    return modifiers & Qt::ShiftModifier ? QString(letter) : QString(letter.toLower());
}

}  // namespace

QString keysym_name(const QKeyEvent& event) {
    const int key = event.key();
    if (QString name = letter_or_digit_name(key, event.modifiers()); !name.isEmpty()) return name;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    }
    if (QString name = x11_modifier_name(event.nativeVirtualKey()); !name.isEmpty()) return name;
    for (const SidedKey& sided : kSidedKeys) {
        if (sided.key == key) return sided_name(sided, event);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) return QString::fromLatin1(named.name);
    }
    return {};
}

bool is_left_out_modifier(const QString& name) {
    static const QStringList kLeftOut = {"Shift_L", "Shift_R", "Control_L", "Control_R",
                                         "Alt_L",   "Alt_R",   "Caps_Lock"};
    return kLeftOut.contains(name);
}

}  // namespace vok::run
