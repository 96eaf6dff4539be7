// The stage after a run: a press on a button runs its click handler, glides play frame by frame,
// and an object that comes close to one with a touch handler starts that handler. Handlers run
// on workers through run control; frames, drawing and the touch test run here, on the interface
// thread, each frame holding the run's lock only to move its record and read the stage.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vok/events.h"
#include "vok/stage.h"

namespace vok::run {
class RunController;
class RunDisplay;
}  // namespace vok::run

namespace vok {
class KeptRun;
}

namespace vok::stage {

class FrameClock;
class GlideSequence;

class StagePlayer : public QObject {
    Q_OBJECT
  public:
    StagePlayer(run::RunController& runs, run::RunDisplay& display, FrameClock& clock,
                QObject* parent = nullptr);
    ~StagePlayer() override;

    // A clickable object was pressed. Ignored while a run or a click handler is in progress.
    void on_bot_click(const QString& name);
    // Plays `moves` one after another on the stage the last run left.
    void _run_smooth_moves(const std::vector<vok::StageMove>& moves);

    // Glide sequences still playing.
    std::size_t playing() const;

  private:
    void handler_finished(const QString& name, vok::EventKind kind,
                          const vok::EventResults& results, quint64 handler_run, bool shown);
    void _finish_click(const vok::EventResults& results);
    void _finish_touch(const vok::EventResults& results);
    void draw_and_test(vok::StageSnapshot stage);
    void _run_touch(const std::string& name);

    run::RunController& runs_;
    run::RunDisplay& display_;
    FrameClock& clock_;
    std::vector<std::weak_ptr<GlideSequence>> sequences_;
    // Targets whose touch handler still runs, with that handler run's id: while it runs, the
    // frames that find the same touch start no second one, so a handler that loops for ever
    // or two objects that stay close never pile up threads.
    struct Touching {
        std::uint64_t handler_run = 0;
        const vok::KeptRun* kept = nullptr;  // a later run's touches are its own
    };
    std::map<std::string, Touching> touching_;
};

}  // namespace vok::stage
