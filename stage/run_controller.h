// Runs the editor's program: shows its buttons at once, runs it on a worker thread with the
// host callbacks, shows printed lines as they come, and when it ends writes its diagnostics or
// the completion lines, keeps its state for clicks and draws the stage.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "vok/host.h"
#include "vok/kept_run.h"
#include "vok/stage.h"

class QWidget;

namespace vok::stage {

class KeyCapture;
class OutputPane;
class RunLink;
class StageView;

struct RunnerParts {
    QWidget* window = nullptr;  // owns the dialogs
    OutputPane* output = nullptr;
    StageView* stage = nullptr;
    KeyCapture* keys = nullptr;  // lives for the whole process
};

class RunController : public QObject {
    Q_OBJECT
  public:
    RunController(RunnerParts parts, QObject* parent = nullptr);

    // Starts a run of `source`. `program_folder` is the open program's folder (its `lib/`
    // is searched first, its pictures are found there), empty for an unsaved program.
    void run_code(const QString& source, const QString& program_folder);
    // The stop control: interrupts the run (or handler) in progress.
    void stop();
    // The window closes: whatever runs is interrupted, and nothing waits for it.
    void interrupt_all();

    bool _running() const { return running_; }
    // The last finished run's environment (`_env`) and button records (`_buttons`); null
    // before the first run ends.
    const std::shared_ptr<vok::KeptRun>& kept() const { return kept_; }
    // Redraws the stage from the kept records.
    void render_kept();

    // The six results of `run_vok`, on the interface thread.
    void _finish_run(vok::RunResults results);

  signals:
    void busy_changed(bool busy);
    // After a run: popups to open and glides to play, in order, for whoever shows them.
    void popups_requested(const std::vector<vok::StagePopup>& popups);
    void glides_requested(const std::vector<vok::StageMove>& glides);

  private:
    std::shared_ptr<RunLink> make_link();
    void set_running(bool running);
    void draw(const vok::List& records);
    void draw_snapshot(vok::StageSnapshot snapshot);
    void write_diagnostics(const std::vector<vok::Diagnostic>& errors);
    std::vector<vok::StageMove> apply_instant_moves(const std::vector<vok::StageMove>& moves);
    void start_worker(std::string source, vok::RunControl control);

    RunnerParts parts_;
    bool running_ = false;  // a run (or a click handler) is in progress; interface thread only
    std::shared_ptr<vok::KeptRun> kept_;         // interface thread only
    std::shared_ptr<RunLink> active_;            // the link of the run in progress
    std::vector<std::weak_ptr<RunLink>> links_;  // every link a worker may still use
    QString picture_folder_;
    bool stopped_ = false;      // the user pressed stop during this run
    bool crowd_noted_ = false;  // the pane said this run's stage has too many objects
};

}  // namespace vok::stage

Q_DECLARE_METATYPE(std::vector<vok::StageMove>)
Q_DECLARE_METATYPE(std::vector<vok::StagePopup>)
