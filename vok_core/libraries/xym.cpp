// The built-in relative-move library `xym`: `/xym/name/x+100` moves an object along one axis.
#include <cmath>

#include "libraries/library_registry.h"
#include "model/messages.h"
#include "model/number.h"
#include "model/pattern.h"
#include "vok/model.h"

namespace vok {

namespace {

// The pattern is compiled on the first call and kept. Groups are name, axis, sign and digits;
// spaces may stand around the sign and at the end.
const Regex& xym_re() {
    static const Regex re("^/xym/(" VOK_NAME_PATTERN ")/(x|y)\\s*([+-])\\s*(\\d+)\\s*$");
    return re;
}

LibParse _xym_parse_line(std::string_view text, int, bool) {
    Match m;
    if (xym_re().match(text, m)) {
        Value delta = *read_number(m[4]);
        // The digits carry no sign, so a minus is applied by subtraction: `/xym/a/x-30` stores 0 -
        // 30 = -30.
        if (m[3] == "-") delta = *subtract_numbers(Value(0), delta);
        Dict d;
        d.set("type", Value("XY_MOVE"));
        d.set("name", Value(m[1]));
        d.set("axis", Value(m[2]));
        d.set("delta", std::move(delta));
        return {std::move(d), std::nullopt};
    }
    // The prefix alone claims the line, so `/xym/a/z+5` gets the form error, while other lines get
    // an empty answer.
    if (text.starts_with("/xym/")) return {std::nullopt, std::string(msg::XYM_FORM)};
    return {};
}

// A coordinate moved by a step: whole (any fraction dropped), inside the stage.
std::int64_t stepped(const Value& current, const Value& step, int lo, int hi) {
    // A missing coordinate counts as 0. With 10.7 and a step of 5 the sum 15.7 becomes 15. A
    // failed sum or a non-finite one becomes 0. Clamping comes before the cast, so the double
    // always fits the integer.
    const auto value = add_numbers(current.is_none() ? Value(0) : current, step);
    const auto as_double = value ? to_fraction(*value) : std::nullopt;
    const double whole = as_double && std::isfinite(*as_double) ? std::trunc(*as_double) : 0.0;
    return static_cast<std::int64_t>(_clamp<double>(whole, lo, hi));
}

LibResult _xym_execute(const LibCall& call) {
    std::unique_lock<RunMutex> guard;
    if (call.lock) guard = std::unique_lock(*call.lock);
    Node& statement = call.statement;
    List& registry = *call.registry;
    const Value name = statement.get("name");
    const bool x_axis = statement.get("axis").is_text() && statement.get("axis").text() == "x";
    Value delta = statement.get("delta", Value(0));
    Dict* record = name.is_text() ? find_record(registry, name.text()) : nullptr;
    if (!record) {
        return {msg::xym_no_such_object(name.is_text() ? name.text() : std::string()),
                std::nullopt};
    }
    Dict& r = *record;
    // Stage y grows upwards, so a plus on the y axis lowers the object.
    if (x_axis) {
        r.set("x", Value(stepped(r.get("x"), delta, X_MIN, X_MAX)));
    } else {
        r.set("y", Value(stepped(r.get("y"), *subtract_numbers(Value(0), delta), Y_MIN, Y_MAX)));
    }
    auto move = std::make_shared<Dict>();
    move->set("name", name);
    move->set("x", r.get("x"));
    move->set("y", r.get("y"));
    move->set("smooth", Value(false));
    call.moves->emplace_back(std::move(move));
    return LibResult::ok();
}

}  // namespace

std::shared_ptr<const LibraryEntry> xym_library() {
    return std::make_shared<const LibraryEntry>(
        LibraryEntry{_xym_parse_line, _xym_execute, nullptr});
}

}  // namespace vok
