// Runs the editor's program: parses and runs it on a worker thread, shows its declared buttons
// as soon as the parse has them, its printed lines as they come and its questions one at a
// time, and when it ends writes its diagnostics or the completion lines, keeps its state for
// clicks and shows the stage. Runs stored handlers the same way. No widget is touched here: all
// of it reaches the window through a RunDisplay, on the interface thread.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run/dispatcher.h"
#include "vok/events.h"
#include "vok/host.h"
#include "vok/kept_run.h"
#include "vok/stage.h"

namespace vok::run {

class KeyCapture;
class RunDisplay;

class RunController : public QObject {
    Q_OBJECT
  public:
    // Lines the pane keeps: a run's waiting lines are bounded by the same number.
    static constexpr std::size_t LINES_KEPT = 10000;

    RunController(RunDisplay& display, KeyCapture& keys, QObject* parent = nullptr);
    ~RunController() override;

    // Carries out a music statement on the worker that runs it, given the open program's folder
    // (where the music is looked for first); answers a line to show when the file is missing.
    using MusicHost = std::function<std::optional<QString>(const vok::MusicCommand& command,
                                                           const QString& program_folder)>;
    void set_music(MusicHost music) { music_ = std::move(music); }

    // Starts a run of `source`. `program_folder` is the open program's folder (its `lib/` is
    // searched first, its pictures are found there), empty for an unsaved program.
    void run_code(const QString& source, const QString& program_folder);
    // Runs the named object's click or touch handler against the last run's state, on a worker
    // of its own; gives the handler run's id. 0 when nothing was started: no finished run, the
    // busy rule (a click while a run or a click handler is in progress), or the bound on handler
    // runs at once.
    std::uint64_t run_handler(const std::string& name, vok::EventKind kind);
    // ■ 停止: interrupts every run and handler run in progress.
    void stop();
    // The window closes: the same, and nothing waits for them.
    void interrupt_all();

    // A run or a click handler is in progress.
    bool _running() const { return dispatcher_.busy(); }
    // ■ 停止 has something to stop that the user may be waiting on: a program run, or a click
    // or touch handler that has gone on for its linger. Handlers mostly end at once (a glide
    // starts a touch handler on every frame), and the control would flash at each.
    bool stoppable() const;
    std::chrono::milliseconds click_linger{300};
    std::chrono::milliseconds touch_linger{1000};
    // The last finished run's environment (`_env`) and button records (`_buttons`); null
    // before the first run ends.
    const std::shared_ptr<vok::KeptRun>& kept() const { return kept_; }
    // Shows the stage from the kept records.
    void render_kept();

    // The results of `run_vok`, on the interface thread.
    void _finish_run(const std::shared_ptr<RunSession>& session, vok::RunResults results);

  signals:
    void busy_changed(bool busy);
    void stoppable_changed(bool stoppable);
    // After a run: popups to open and glides to play, in order, for whoever shows them.
    void popups_requested(const std::vector<vok::StagePopup>& popups);
    void glides_requested(const std::vector<vok::StageMove>& glides);
    // A handler run ended, with what it gave back; `shown` when it worked on the run the stage
    // still shows (a later run has not replaced it).
    void handler_finished(const QString& name, vok::EventKind kind,
                          const vok::EventResults& results, quint64 handler_run, bool shown);

  private:
    std::shared_ptr<RunSession> begin(RunKind kind);
    void drain(const std::shared_ptr<RunSession>& session);
    void end(const std::shared_ptr<RunSession>& session);
    bool is_shown(const RunSession& session) const;
    void finish_handler(const std::shared_ptr<RunSession>& session, const QString& name,
                        vok::EventKind kind, const vok::EventResults& results);
    vok::HostCallbacks callbacks_of(const std::shared_ptr<RunSession>& session) const;
    void start_program_worker(const std::shared_ptr<RunSession>& session, QString source,
                              std::vector<std::filesystem::path> folders);
    void write_diagnostics(const std::vector<vok::Diagnostic>& errors, bool stopped);
    void show_snapshot(vok::StageSnapshot snapshot);
    std::vector<vok::StageMove> apply_instant_moves(const std::vector<vok::StageMove>& moves,
                                                    const std::set<std::string>& drawn);
    void note_busy_change(bool was_busy);
    void note_stoppable();
    void watch_lingering(const std::shared_ptr<RunSession>& session,
                         std::chrono::milliseconds after);

    RunDisplay& display_;
    KeyCapture& keys_;
    Dispatcher dispatcher_;
    std::shared_ptr<vok::KeptRun> kept_;  // interface thread only
    // The program run whose lines the pane shows; lines of earlier runs are dropped.
    std::shared_ptr<RunSession> shown_;
    bool stop_pressed_ = false;          // the user pressed ■ 停止 during the shown run
    bool botlight_ = false;              // the last drawing lit pressed buttons
    std::set<std::uint64_t> lingering_;  // handler runs that have gone on a while
    bool stoppable_ = false;             // as last told
    QString program_folder_;  // of the shown run: where its music and its handlers' is found
    MusicHost music_;
};

}  // namespace vok::run

Q_DECLARE_METATYPE(std::vector<vok::StageMove>)
Q_DECLARE_METATYPE(std::vector<vok::StagePopup>)
Q_DECLARE_METATYPE(vok::EventResults)
Q_DECLARE_METATYPE(vok::EventKind)
