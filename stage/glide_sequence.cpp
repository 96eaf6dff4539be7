#include "stage/glide_sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "vok/model.h"

namespace vok::stage {

namespace {

double coordinate(const vok::Dict& record, std::string_view key) {
    const vok::Value* v = record.find(key);
    if (!v) return 0;
    if (v->is_small()) return static_cast<double>(v->as_small());
    if (v->is_fraction()) return v->as_fraction();
    return 0;
}

// A target lands exactly: a whole number stays a whole number, as the program wrote it, so a
// handler that prints the object's place after the glide sees 100, not 100.0.
vok::Value exact(double target) {
    constexpr double WHOLE_LIMIT = 9.0e15;  // doubles are exact whole numbers below this
    if (std::floor(target) == target && std::fabs(target) < WHOLE_LIMIT)
        return vok::Value(static_cast<std::int64_t>(target));
    return vok::Value(target);
}

// Records hold their place from the start: the entry is overwritten where it stands.
void place(vok::Dict& record, std::string_view key, const vok::Value& value) {
    if (vok::Value* entry = record.find(key)) {
        *entry = value;
    } else {
        record.set(key, value);
    }
}

}  // namespace

int glide_frames(std::optional<double> duration) {
    if (!duration || !(*duration > 0)) return DEFAULT_GLIDE_FRAMES;
    const double frames = std::floor(*duration * 50);
    // A glide as long as a program may ask for still counts its frames in an int.
    const double most = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(frames, 2.0, most));
}

GlideSequence::GlideSequence(std::shared_ptr<const vok::KeptRun> kept,
                             std::vector<vok::StageMove> moves, FrameClock& clock,
                             FrameDone frame_done)
    : kept_(std::move(kept)),
      moves_(std::move(moves)),
      clock_(clock),
      frame_done_(std::move(frame_done)) {}

std::shared_ptr<GlideSequence> GlideSequence::play(std::shared_ptr<const vok::KeptRun> kept,
                                                   std::vector<vok::StageMove> moves,
                                                   FrameClock& clock, FrameDone frame_done) {
    auto sequence = std::make_shared<GlideSequence>(std::move(kept), std::move(moves), clock,
                                                    std::move(frame_done));
    sequence->_run_smooth_moves(0);
    return sequence;
}

void GlideSequence::later(std::function<void(GlideSequence&)> work) {
    clock_.after(FRAME_INTERVAL,
                 [self = shared_from_this(), work = std::move(work)] { work(*self); });
}

void GlideSequence::_run_smooth_moves(std::size_t index) {
    if (index >= moves_.size()) {
        finished_ = true;
        frame_done_(kept_->stage());
        return;
    }
    _animate_move(index);
}

void GlideSequence::_animate_move(std::size_t index) {
    const vok::StageMove& move = moves_[index];
    bool found = false;
    glide_ = Glide{index, 0, 0, glide_frames(move.duration), 0};
    kept_->with_lock([&](vok::Dict&, vok::List& buttons) {
        if (const vok::Dict* record = vok::find_record(buttons, move.name)) {
            found = true;
            glide_.start_x = coordinate(*record, "x");
            glide_.start_y = coordinate(*record, "y");
        }
    });
    // Nothing to move, or already there: the next glide comes one interval later.
    if (!found || (glide_.start_x == move.x && glide_.start_y == move.y)) {
        return later([index](GlideSequence& s) { s._run_smooth_moves(index + 1); });
    }
    next_frame();
}

void GlideSequence::next_frame() {
    const vok::StageMove& move = moves_[glide_.index];
    glide_.frame += 1;
    const double t = static_cast<double>(glide_.frame) / glide_.frames;
    const bool last = t >= 1;
    vok::StageSnapshot stage;
    kept_->with_lock([&](vok::Dict& env, vok::List& buttons) {
        if (vok::Dict* record = vok::find_record(buttons, move.name)) {
            const vok::Value x =
                last ? exact(move.x) : vok::Value(glide_.start_x + (move.x - glide_.start_x) * t);
            const vok::Value y =
                last ? exact(move.y) : vok::Value(glide_.start_y + (move.y - glide_.start_y) * t);
            place(*record, "x", x);
            place(*record, "y", y);
        }
        stage = vok::read_stage(buttons, env);
    });
    frame_done_(std::move(stage));
    if (last) return _run_smooth_moves(glide_.index + 1);
    later([](GlideSequence& s) { s.next_frame(); });
}

}  // namespace vok::stage
