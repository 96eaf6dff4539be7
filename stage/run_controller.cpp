/*
 * Carries a run from the interface thread to a worker and back. run_code resets the pane and the
 * stage, draws the preliminary buttons and hands the source to a worker. The results return as a
 * posted call to _finish_run, which wraps them in a KeptRun, logs the outcome and draws the stage
 * from it. The worker shares the RunLink and its interrupt flag, and refers to the controller
 * through a QPointer only. running_ turns a second run away until _finish_run clears it.
 */
#include "stage/run_controller.h"

#include <QDir>
#include <cmath>
#include <exception>

#include "stage/dialogs.h"
#include "stage/initial_buttons.h"
#include "stage/keys/key_capture.h"
#include "stage/output_pane.h"
#include "stage/run_link.h"
#include "stage/stage_view.h"
#include "stage/ui_post.h"
#include "stage/workers.h"
#include "vok/model.h"
#include "vok/run.h"

namespace vok::stage {

namespace {

const QString BUSY_NOTICE = QStringLiteral("⚠️ 程序还在运行中，请稍候");
const QString RUNNING = QStringLiteral("⏳ 运行中...");
const QString FAILED = QStringLiteral("❌ 运行出错");
const QString FINISHED = QStringLiteral("\n✓ 程序运行完毕\n");
const QString SUCCEEDED = QStringLiteral("✅ 运行成功");
const QString INPUT_TITLE = QStringLiteral("VOK 输入");
// The core names Ctrl+C, the console's key; here the user pressed the stop control.
const QString STOPPED = QStringLiteral("用户中断 (■ 停止)");

// Gives a run that threw the same shape as one that ended, so _finish_run needs no separate path.
// Line -1 makes write_diagnostics leave out the line prefix.
vok::RunResults failed_run(const std::string& why) {
    vok::RunResults results;
    results.errors.push_back({-1, "运行时错误: " + why});
    results.buttons = std::make_shared<vok::List>();
    results.env = std::make_shared<vok::Dict>();
    results.moves = std::make_shared<vok::List>();
    results.popups = std::make_shared<vok::List>();
    return results;
}

// Goes through UTF-16, so a folder name with Chinese characters survives whatever the platform's
// narrow encoding is.
std::vector<std::filesystem::path> library_folders(const QString& program_folder) {
    if (program_folder.isEmpty()) return {};
    return {std::filesystem::path(program_folder.toStdU16String())};
}

}  // namespace

RunController::RunController(RunnerParts parts, QObject* parent) : QObject(parent), parts_(parts) {
    connect(parts_.stage, &StageView::picture_failed, this,
            [this](const QString& notice) { parts_.output->_log(notice, "info"); });
    connect(parts_.stage, &StageView::objects_left_out, this, [this](qsizetype total) {
        // exchange returns the old value: the first signal finds false and logs, later ones find
        // true until run_code resets it.
        if (std::exchange(crowd_noted_, true)) return;  // once a run, not at every drawing
        parts_.output->_log(QStringLiteral("舞台上的对象太多（%1 个），只画出了最上面的 %2 个")
                                .arg(total)
                                .arg(StageView::MOST_DRAWN),
                            "info");
    });
}

std::shared_ptr<RunLink> RunController::make_link() {
    OutputPane* output = parts_.output;
    QWidget* window = parts_.window;
    auto link = std::make_shared<RunLink>(
        QPointer<QObject>(this),
        [output](std::vector<PrintedLine> lines) { output->append_printed(lines); },
        [window](const QString& prompt) { return dialogs().ask_text(window, INPUT_TITLE, prompt); },
        parts_.keys);
    // Links are held weakly, so this list does not prolong their lives; dropping the expired ones
    // keeps it from growing with each run.
    std::erase_if(links_, [](const std::weak_ptr<RunLink>& l) { return l.expired(); });
    links_.push_back(link);
    return link;
}

// running_ changes before the signal goes out, so a slot that asks _running() gets the new state.
void RunController::set_running(bool running) {
    if (running_ == running) return;
    running_ = running;
    emit busy_changed(running);
}

void RunController::draw_snapshot(vok::StageSnapshot snapshot) {
    StageScene scene;
    scene.picture_folder = picture_folder_;
    scene.objects = std::move(snapshot.objects);
    scene.botlight = snapshot.botlight;
    parts_.stage->render_bots(std::move(scene));
}

// The snapshot is filled under the kept run's lock and drawn after its release. The environment is
// that of the last finished run, or an empty one before there is any.
void RunController::draw(const vok::List& records) {
    vok::StageSnapshot snapshot;
    if (kept_) {
        kept_->with_lock(
            [&](vok::Dict& env, vok::List&) { snapshot = vok::read_stage(records, env); });
    } else {
        snapshot = vok::read_stage(records, vok::Dict());
    }
    draw_snapshot(std::move(snapshot));
}

// kept_ changes only in _finish_run, so a call during a run draws the previous run's records, not
// the preliminary buttons.
void RunController::render_kept() {
    if (!kept_) return parts_.stage->clear_stage();
    draw_snapshot(kept_->stage());
}

void RunController::run_code(const QString& source, const QString& program_folder) {
    // Checked before anything is touched, so a refused run leaves the pane and the stage as they
    // were.
    if (running_) return parts_.output->_log(BUSY_NOTICE, "info");
    const std::string text = source.toStdString();
    // Set before the first drawing, since draw_snapshot copies it into the scene. An unsaved
    // program takes pictures from the current directory but gets no library folder.
    picture_folder_ = program_folder.isEmpty() ? QDir::currentPath() : program_folder;
    parts_.output->clear_pane();
    crowd_noted_ = false;
    parts_.stage->clear_stage();
    const auto folders = library_folders(program_folder);
    vok::ListPtr preliminary = _get_initial_buttons(text, folders);
    if (!preliminary->empty()) draw(*preliminary);
    set_running(true);
    stopped_ = false;
    parts_.output->_log(RUNNING, "info");

    active_ = make_link();
    vok::RunControl control;
    control.callbacks = active_->callbacks();
    // A bare pointer into the link; the callbacks in the same control own the link, so the flag
    // lives as long as they do.
    control.interrupt = &active_->interrupt;
    control.keep_output = false;  // every line reaches the pane live
    control.library_folders = folders;
    start_worker(text, std::move(control));
}

void RunController::start_worker(std::string source, vok::RunControl control) {
    // The worker holds the link (through the callbacks), never the window.
    workers::start([source = std::move(source), control = std::move(control),
                    target = QPointer<QObject>(this)] {
        auto results = std::make_shared<vok::RunResults>();
        // No exception may leave the worker function: _finish_run must still be posted, or
        // running_ would stay set and block later runs.
        try {
            *results = vok::run_vok(source, nullptr, control);
        } catch (const std::exception& e) {
            *results = failed_run(e.what());
        } catch (...) {
            *results = failed_run("未知错误");
        }
        post_to_ui(target, [target, results] {
            static_cast<RunController*>(target.data())->_finish_run(std::move(*results));
        });
    });
}

void RunController::write_diagnostics(const std::vector<vok::Diagnostic>& errors) {
    for (const vok::Diagnostic& error : errors) {
        QString message = QString::fromStdString(error.message);
        // Only an interruption without a line number, after stop() was called, is reworded; others
        // keep the core's text.
        if (stopped_ && error.line <= 0 && message.startsWith("用户中断")) message = STOPPED;
        const QString line =
            error.line > 0 ? QStringLiteral("[第 %1 行] %2").arg(error.line).arg(message) : message;
        parts_.output->_log(line, "error");
    }
    parts_.output->_log(FAILED, "error");
}

void RunController::_finish_run(vok::RunResults results) {
    // Lines still on their way belong before the run's last words.
    if (active_) parts_.output->append_printed(active_->take_lines());
    set_running(false);
    // Handlers print, ask and read keys through the same link; each gets its own interrupt flag
    // when it runs.
    vok::RunControl handler_control;
    if (active_) handler_control.callbacks = active_->callbacks();
    handler_control.keep_output = false;
    if (!results.env) results.env = std::make_shared<vok::Dict>();
    if (!results.buttons) results.buttons = std::make_shared<vok::List>();
    // results is passed without a move because its errors, moves and popups are still read below.
    kept_ = std::make_shared<vok::KeptRun>(results, std::move(handler_control));
    if (parts_.keys->listening()) parts_.keys->_stop_key_listen();

    if (!results.errors.empty()) {
        write_diagnostics(results.errors);
    } else {
        parts_.output->_log(FINISHED, "success");
        parts_.output->_log(SUCCEEDED, "success");
    }
    // Moves and popups are read here only; render_kept asks for the stage without them, so a
    // redraw does not repeat them.
    vok::StageSnapshot snapshot = kept_->stage(results.moves.get(), results.popups.get());
    const std::vector<vok::StagePopup> popups = std::move(snapshot.popups);
    const std::vector<vok::StageMove> moves = std::move(snapshot.moves);
    draw_snapshot(std::move(snapshot));
    if (!popups.empty()) emit popups_requested(popups);
    // Comes after the drawing, because an instant move is applied only to a name that has a widget
    // on the stage.
    std::vector<vok::StageMove> glides = apply_instant_moves(moves);
    if (!glides.empty()) emit glides_requested(glides);
}

// Returns the smooth moves in their order and writes the others into the kept button records, not
// the widgets, so later redraws keep the new places. With two instant moves of one object, the
// later one wins.
std::vector<vok::StageMove> RunController::apply_instant_moves(
    const std::vector<vok::StageMove>& moves) {
    std::vector<vok::StageMove> glides;
    bool moved = false;
    for (const vok::StageMove& move : moves) {
        if (move.smooth) {
            glides.push_back(move);
            continue;
        }
        if (!parts_.stage->_bot_widgets().contains(QString::fromStdString(move.name))) continue;
        kept_->with_lock([&](vok::Dict&, vok::List& buttons) {
            if (vok::Dict* record = vok::find_record(buttons, move.name)) {
                // lround rounds halves away from zero: 12.5 becomes 13 and -12.5 becomes -13.
                record->set("x", vok::Value(static_cast<int>(std::lround(move.x))));
                record->set("y", vok::Value(static_cast<int>(std::lround(move.y))));
            }
        });
        moved = true;
    }
    // One redraw shows them all: nothing is painted between two moves of the same pass.
    if (moved) render_kept();
    return glides;
}

// Only raises the flag; running_ stays true until the worker's results arrive. A worker waiting in
// _ask_input looks at the flag about every 100 ms. active_ outlives its run, so running_ is tested
// too.
void RunController::stop() {
    if (!running_ || !active_) return;
    stopped_ = true;
    active_->interrupt.store(true);
}

void RunController::interrupt_all() {
    for (const std::weak_ptr<RunLink>& weak : links_) {
        // lock() keeps the link alive while its flag is set, and gives null for one already gone.
        if (auto link = weak.lock()) link->interrupt.store(true);
    }
}

}  // namespace vok::stage
