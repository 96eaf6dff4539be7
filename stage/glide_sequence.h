// Glides played one after another after a run or a click handler: each frame moves the kept
// record a step, linearly in time and keeping fractions, and hands the stage as it then stands
// to whoever draws it and tests for touches. Plain C++ (no Qt), so ThreadSanitizer can watch the
// frames beside handler threads that change the same records.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "stage/frame_clock.h"
#include "vok/kept_run.h"
#include "vok/stage.h"

namespace vok::stage {

inline constexpr std::chrono::milliseconds FRAME_INTERVAL{20};
inline constexpr int DEFAULT_GLIDE_FRAMES = 15;

// 15 frames, or max(2, ⌊50 × duration⌋) for a glide that a positive wait timed.
int glide_frames(std::optional<double> duration);

class GlideSequence : public std::enable_shared_from_this<GlideSequence> {
  public:
    // Called after every frame and once after the last glide, with the stage read in the same
    // hold of the lock as the frame's move.
    using FrameDone = std::function<void(vok::StageSnapshot stage)>;

    // Starts playing `moves` in order, the first frame at once. The sequence keeps itself alive
    // through the work it has scheduled on `clock`, which must outlive that work.
    static std::shared_ptr<GlideSequence> play(std::shared_ptr<const vok::KeptRun> kept,
                                               std::vector<vok::StageMove> moves, FrameClock& clock,
                                               FrameDone frame_done);

    const vok::KeptRun& kept() const { return *kept_; }
    bool finished() const { return finished_; }

    GlideSequence(std::shared_ptr<const vok::KeptRun> kept, std::vector<vok::StageMove> moves,
                  FrameClock& clock, FrameDone frame_done);

  private:
    struct Glide {
        std::size_t index = 0;
        double start_x = 0;
        double start_y = 0;
        int frames = DEFAULT_GLIDE_FRAMES;
        int frame = 0;
    };

    void _run_smooth_moves(std::size_t index);
    void _animate_move(std::size_t index);
    void next_frame();
    void later(std::function<void(GlideSequence&)> work);

    const std::shared_ptr<const vok::KeptRun> kept_;
    const std::vector<vok::StageMove> moves_;
    FrameClock& clock_;
    const FrameDone frame_done_;
    Glide glide_;
    bool finished_ = false;
};

}  // namespace vok::stage
