#include "run/run_controller.h"

#include <QDir>
#include <QTimer>
#include <cmath>
#include <exception>
#include <set>

#include "run/keys/key_capture.h"
#include "run/run_display.h"
#include "run/ui_post.h"
#include "run/workers.h"
#include "vok/model.h"
#include "vok/run.h"

namespace vok::run {

namespace {

using ui::Tone;

const QString BUSY_NOTICE = QStringLiteral("⚠️ 程序还在运行中，请稍候");
const QString RUNNING = QStringLiteral("⏳ 运行中...");
const QString FAILED = QStringLiteral("❌ 运行出错");
const QString FINISHED = QStringLiteral("\n✓ 程序运行完毕\n");
const QString SUCCEEDED = QStringLiteral("✅ 运行成功");
// The core names Ctrl+C, the console's key; here the user pressed the stop control.
const QString STOPPED = QStringLiteral("用户中断 (■ 停止)");

vok::RunResults failed_run(const std::string& why) {
    vok::RunResults results;
    results.errors.push_back({-1, "运行时错误: " + why});
    return results;
}

std::vector<std::filesystem::path> library_folders(const QString& program_folder) {
    if (program_folder.isEmpty()) return {};
    return {std::filesystem::path(program_folder.toStdU16String())};
}

// Parses and runs; the declared buttons go to the stage as soon as the parse has them. Never
// throws.
vok::RunResults run_program(const std::string& source, const vok::RunControl& control) {
    try {
        return vok::run_vok(source, nullptr, control);
    } catch (const std::exception& e) {
        return failed_run(e.what());
    } catch (...) {
        return failed_run("未知错误");
    }
}

}  // namespace

RunController::RunController(RunDisplay& display, KeyCapture& keys, QObject* parent)
    : QObject(parent), display_(display), keys_(keys) {}

RunController::~RunController() {
    dispatcher_.interrupt_all();
}

std::shared_ptr<RunSession> RunController::begin(RunKind kind) {
    const bool was_busy = dispatcher_.busy();
    // The queue's wake may come from any thread; it only posts, and the posted drain finds the
    // session (if it still matters) on the interface thread.
    auto holder = std::make_shared<std::weak_ptr<RunSession>>();
    QPointer<QObject> self(this);
    auto session = dispatcher_.begin(
        kind, LINES_KEPT,
        [self, holder] {
            post_to_ui(self, [self, holder] {
                if (auto s = holder->lock()) static_cast<RunController*>(self.data())->drain(s);
            });
        },
        &keys_);
    if (session) *holder = session;
    if (session && kind == RunKind::touch) watch_lingering(session, touch_linger);
    if (session && kind == RunKind::click) watch_lingering(session, click_linger);
    note_busy_change(was_busy);
    return session;
}

void RunController::end(const std::shared_ptr<RunSession>& session) {
    const bool was_busy = dispatcher_.busy();
    dispatcher_.end(*session);
    lingering_.erase(session->id());
    note_busy_change(was_busy);
}

bool RunController::stoppable() const {
    return dispatcher_.any(RunKind::program) || !lingering_.empty();
}

void RunController::watch_lingering(const std::shared_ptr<RunSession>& session,
                                    std::chrono::milliseconds after) {
    QTimer::singleShot(after, this, [this, weak = std::weak_ptr<RunSession>(session)] {
        const std::shared_ptr<RunSession> still = weak.lock();
        if (!still || !dispatcher_.is_active(*still)) return;
        lingering_.insert(still->id());
        note_stoppable();
    });
}

void RunController::note_busy_change(bool was_busy) {
    if (dispatcher_.busy() != was_busy) emit busy_changed(!was_busy);
    note_stoppable();
}

void RunController::note_stoppable() {
    if (stoppable() == stoppable_) return;
    stoppable_ = stoppable();
    emit stoppable_changed(stoppable_);
}

void RunController::run_code(const QString& source, const QString& program_folder) {
    // Refused while a run or a click handler is in progress.
    std::shared_ptr<RunSession> session = begin(RunKind::program);
    if (!session) return display_.show_status(BUSY_NOTICE, Tone::info);
    display_.drop_questions();
    // Whatever earlier runs still have on its way (a library's thread printing after its run
    // ended) stays out of this run's pane.
    shown_ = session;
    stop_pressed_ = false;
    program_folder_ = program_folder;
    display_.clear(program_folder.isEmpty() ? QDir::currentPath() : program_folder);
    display_.show_status(RUNNING, Tone::info);
    // Converted on the worker: a long program's text costs the interface thread nothing more.
    start_program_worker(session, source, library_folders(program_folder));
}

void RunController::start_program_worker(const std::shared_ptr<RunSession>& session, QString source,
                                         std::vector<std::filesystem::path> folders) {
    vok::RunControl control;
    control.callbacks = callbacks_of(session);
    control.callbacks.declared_buttons = [queue = &session->queue()](auto buttons) {
        if (!buttons.empty()) queue->push_declared(std::move(buttons));
    };
    control.interrupt = &session->interrupt_flag();
    control.keep_output = false;  // every line reaches the pane live
    control.library_folders = std::move(folders);
    // The worker holds the session, never the window.
    const bool started = workers::start([session, source = std::move(source),
                                         control = std::move(control),
                                         target = QPointer<QObject>(this)] {
        auto results =
            std::make_shared<vok::RunResults>(run_program(source.toStdString(), control));
        post_to_ui(target, [target, session, results] {
            static_cast<RunController*>(target.data())->_finish_run(session, std::move(*results));
        });
    });
    if (!started) _finish_run(session, failed_run("无法启动运行线程"));
}

vok::HostCallbacks RunController::callbacks_of(const std::shared_ptr<RunSession>& session) const {
    vok::HostCallbacks callbacks = session->callbacks();
    if (music_) {
        callbacks.music = [music = music_, folder = program_folder_,
                           weak = std::weak_ptr<RunSession>(session)](const vok::MusicCommand& c) {
            const std::optional<QString> missing = music(c, folder);
            if (auto s = weak.lock(); s && missing) s->queue().push_notice(missing->toStdString());
        };
    }
    return callbacks;
}

bool RunController::is_shown(const RunSession& session) const {
    return shown_ && session.run_id() == shown_->id();
}

void RunController::drain(const std::shared_ptr<RunSession>& session) {
    std::vector<RunEvent> events = session->queue().take();
    const bool shown = is_shown(*session);
    std::vector<PrintedText> lines;
    const auto flush_lines = [&] {
        if (!lines.empty()) display_.show_printed(std::exchange(lines, {}));
    };
    for (RunEvent& event : events) {
        if (auto* line = std::get_if<PrintedText>(&event)) {
            if (shown) lines.push_back(std::move(*line));
        } else if (auto* declared = std::get_if<DeclaredButtons>(&event)) {
            flush_lines();
            if (shown) display_.show_stage(std::move(declared->objects), botlight_);
        } else if (auto* notice = std::get_if<Notice>(&event)) {
            flush_lines();
            if (shown) display_.show_status(QString::fromStdString(notice->text), Tone::error);
        } else if (auto* question = std::get_if<InputRequest>(&event)) {
            flush_lines();
            // A question from a run nobody sees any more gets the empty answer at once.
            if (shown && dispatcher_.is_active(*session)) {
                display_.ask(std::move(*question));
            } else {
                question->answer->give("");
            }
        }
    }
    flush_lines();
}

void RunController::write_diagnostics(const std::vector<vok::Diagnostic>& errors, bool stopped) {
    for (const vok::Diagnostic& error : errors) {
        // The run's only diagnostic when it was interrupted.
        if (stopped) {
            display_.show_status(STOPPED, Tone::error);
        } else {
            display_.show_status(QString::fromStdString(vok::display_form(error)), Tone::error);
        }
    }
    display_.show_status(FAILED, Tone::error);
}

void RunController::_finish_run(const std::shared_ptr<RunSession>& session,
                                vok::RunResults results) {
    // Lines still on their way belong before the run's last words.
    drain(session);
    end(session);
    const bool shown = session == shown_;
    // Capture stays on only for handler runs still going.
    keys_.keep_only(dispatcher_.active_ids());
    if (!shown) return;
    // Handlers print, ask and read keys through the run's callbacks.
    vok::RunControl handler_control;
    handler_control.callbacks = callbacks_of(session);
    handler_control.keep_output = false;
    kept_ = results.kept(std::move(handler_control));

    if (!results.errors.empty()) {
        write_diagnostics(results.errors, stop_pressed_ && results.interrupted);
    } else {
        display_.show_status(FINISHED, Tone::success);
        display_.show_status(SUCCEEDED, Tone::success);
    }
    vok::StageSnapshot snapshot = kept_->run_stage();
    const std::vector<vok::StagePopup> popups = std::move(snapshot.popups);
    const std::vector<vok::StageMove> moves = std::move(snapshot.moves);
    std::set<std::string> drawn;
    for (const vok::StageObject& object : snapshot.objects)
        if (!object.hidden) drawn.insert(object.name);
    show_snapshot(std::move(snapshot));
    if (!popups.empty()) emit popups_requested(popups);
    std::vector<vok::StageMove> glides = apply_instant_moves(moves, drawn);
    if (!glides.empty()) emit glides_requested(glides);
}

void RunController::show_snapshot(vok::StageSnapshot snapshot) {
    botlight_ = snapshot.botlight;
    display_.show_stage(std::move(snapshot.objects), snapshot.botlight);
}

void RunController::render_kept() {
    if (!kept_) return display_.show_stage({}, false);
    show_snapshot(kept_->stage());
}

std::vector<vok::StageMove> RunController::apply_instant_moves(
    const std::vector<vok::StageMove>& moves, const std::set<std::string>& drawn) {
    std::vector<vok::StageMove> glides;
    bool moved = false;
    kept_->with_lock([&](vok::Dict&, vok::List& buttons) {
        for (const vok::StageMove& move : moves) {
            if (move.smooth) {
                glides.push_back(move);
                continue;
            }
            // Hidden objects are not drawn, and their records were already moved by the run.
            vok::Dict* record =
                drawn.contains(move.name) ? vok::find_record(buttons, move.name) : nullptr;
            if (!record) continue;
            record->set("x", vok::Value(static_cast<std::int64_t>(std::lround(move.x))));
            record->set("y", vok::Value(static_cast<std::int64_t>(std::lround(move.y))));
            moved = true;
        }
    });
    // One drawing shows them all: nothing is painted between two moves of the same pass.
    if (moved) render_kept();
    return glides;
}

std::uint64_t RunController::run_handler(const std::string& name, vok::EventKind kind) {
    if (!kept_ || !shown_) return 0;
    std::shared_ptr<RunSession> session =
        begin(kind == vok::EventKind::click ? RunKind::click : RunKind::touch);
    if (!session) return 0;
    session->set_run_id(shown_->id());
    const bool started =
        workers::start([session, kept = kept_, name, kind, callbacks = callbacks_of(session),
                        target = QPointer<QObject>(this)] {
            auto results = std::make_shared<vok::EventResults>(
                kept->run_event(name, kind, callbacks, &session->interrupt_flag()));
            post_to_ui(target, [target, session, name, kind, results] {
                static_cast<RunController*>(target.data())
                    ->finish_handler(session, QString::fromStdString(name), kind, *results);
            });
        });
    if (!started) {
        end(session);
        return 0;
    }
    return session->id();
}

void RunController::finish_handler(const std::shared_ptr<RunSession>& session, const QString& name,
                                   vok::EventKind kind, const vok::EventResults& results) {
    drain(session);
    end(session);
    emit handler_finished(name, kind, results, session->id(), is_shown(*session));
}

void RunController::stop() {
    if (shown_ && dispatcher_.is_active(*shown_)) stop_pressed_ = true;
    dispatcher_.interrupt_all();
    display_.drop_questions();
}

void RunController::interrupt_all() {
    dispatcher_.interrupt_all();
    display_.drop_questions();
}

}  // namespace vok::run
