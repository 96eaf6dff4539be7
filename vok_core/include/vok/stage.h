// What the stage shows, as plain data for hosts.
//
// A run hands its stage effects over as records (button records, move records, popup entries)
// that programs and libraries may change in place. `read_stage` reads them once into typed
// values, applying the rules a host would otherwise repeat: a caption that names a variable
// shows that variable's printed value, absent fields take their defaults, numbers are read as
// numbers. Call it with the run's lock held (a `KeptRun` does that for you).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vok/value.h"

namespace vok {

// A button (clickable) or an item on the stage.
struct StageObject {
    std::string name;
    std::string text;               // as declared: the caption, or the name of a variable
    bool text_is_variable = false;  // declared with a variable's name as its text
    std::string caption;            // what the user sees
    double x = 0;                   // stage units, -240..240, growing to the right
    double y = 0;                   // stage units, -180..180, growing upwards
    int color = 32;                 // 30..37
    std::optional<std::string> image;
    bool hidden = false;
    bool clickable = true;
    std::size_t click_statements = 0;
    std::size_t touch_statements = 0;
    bool has_click() const { return click_statements > 0; }
    bool has_touch() const { return touch_statements > 0; }
};

// A move record: a glide for the host to play, or a step the core has already made.
struct StageMove {
    std::string name;
    double x = 0;
    double y = 0;
    bool smooth = false;
    std::optional<double> duration;  // seconds; glides only
    bool timed = false;              // the record carries a duration entry (glides do)
};

// A popup's main text line (written `<txt>`) or a secondary one (`<txt2>`).
enum class PopupLineKind : std::uint8_t { main, secondary };
// The tag that writes the kind: "txt" or "txt2".
std::string_view popup_line_kind_name(PopupLineKind kind);

struct PopupLine {
    std::string text;
    PopupLineKind kind = PopupLineKind::main;
};
struct PopupButton {
    std::string text;
    std::optional<std::string> click;  // the message shown when pressed
};
struct PopupToggle {
    std::string hide;  // shown first
    std::string show;  // shown after the first switch
};

// A popup entry: a window to open, or a request to close one.
struct StagePopup {
    bool open = true;
    std::string title;
    std::vector<PopupLine> lines;
    std::vector<PopupButton> buttons;
    std::optional<long long> height;
    std::optional<long long> width;
    long long max = 9;
    std::optional<PopupToggle> toggle;
    std::optional<std::string> click_default;
};

struct StageSnapshot {
    std::vector<StageObject> objects;  // in declaration order
    std::vector<StageMove> moves;      // in the order the statements ran
    std::vector<StagePopup> popups;    // in the order the statements ran
    bool botlight = false;             // pressed buttons light up
};

// Reads the records; `moves` and `popups` may be null. Entries that are not records are passed
// over.
StageSnapshot read_stage(const List& buttons, const Dict& env, const List* moves = nullptr,
                         const List* popups = nullptr);

// The caption rule alone: the record's text, or the printed value of the variable it names.
std::string stage_caption(const Dict& record, const Dict& env);

}  // namespace vok
