#include "stage/touch_test.h"

namespace vok::stage {

std::optional<std::size_t> _check_touch(const std::vector<vok::StageObject>& objects) {
    std::vector<std::size_t> targets;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].has_touch() && !objects[i].hidden) targets.push_back(i);
    if (targets.empty()) return std::nullopt;
    constexpr double REACH = TOUCH_DISTANCE * TOUCH_DISTANCE;
    for (std::size_t m = 0; m < objects.size(); ++m) {
        const vok::StageObject& mover = objects[m];
        if (mover.hidden) continue;
        for (std::size_t t : targets) {
            if (t == m) continue;
            const double dx = mover.x - objects[t].x;
            const double dy = mover.y - objects[t].y;
            if (dx * dx + dy * dy <= REACH) return t;
        }
    }
    return std::nullopt;
}

}  // namespace vok::stage
