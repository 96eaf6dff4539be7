#include "stage/stage_player.h"

#include <algorithm>

#include "run/run_controller.h"
#include "run/run_display.h"
#include "stage/glide_sequence.h"
#include "stage/touch_test.h"
#include "vok/kept_run.h"
#include "vok/printing.h"

namespace vok::stage {

namespace {

using ui::Tone;

const QString STOPPED = QStringLiteral("用户中断 (■ 停止)");

// What a failed handler says: "[第 N 行] message", or the message alone.
std::optional<QString> failure_text(const vok::HandlerResult& result) {
    if (result.interrupted) return STOPPED;
    if (result.diagnostic) return QString::fromStdString(vok::display_form(*result.diagnostic));
    if (result.failure) return QString::fromStdString(*result.failure);
    return std::nullopt;
}

// The message alone, without its line.
std::optional<QString> failure_message(const vok::HandlerResult& result) {
    if (result.diagnostic) return QString::fromStdString(result.diagnostic->message);
    if (result.failure) return QString::fromStdString(*result.failure);
    return std::nullopt;
}

}  // namespace

StagePlayer::StagePlayer(run::RunController& runs, run::RunDisplay& display, FrameClock& clock,
                         QObject* parent)
    : QObject(parent), runs_(runs), display_(display), clock_(clock) {
    connect(&runs_, &run::RunController::glides_requested, this, &StagePlayer::_run_smooth_moves);
    connect(&runs_, &run::RunController::handler_finished, this, &StagePlayer::handler_finished);
}

StagePlayer::~StagePlayer() = default;

void StagePlayer::on_bot_click(const QString& name) {
    const std::shared_ptr<vok::KeptRun>& kept = runs_.kept();
    if (runs_._running() || !kept) return;
    const std::string wanted = name.toStdString();
    const vok::StageSnapshot stage = kept->stage();
    const auto first = std::find_if(stage.objects.begin(), stage.objects.end(),
                                    [&](const vok::StageObject& o) { return o.name == wanted; });
    if (first == stage.objects.end() || !first->has_click()) {
        return display_.show_status(QStringLiteral("[bot %1] 没有事件块").arg(name), Tone::info);
    }
    runs_.run_handler(wanted, vok::EventKind::click);
}

void StagePlayer::handler_finished(const QString& name, vok::EventKind kind,
                                   const vok::EventResults& results, quint64 handler_run,
                                   bool shown) {
    if (kind == vok::EventKind::touch) {
        const auto at = touching_.find(name.toStdString());
        if (at != touching_.end() && at->second.handler_run == handler_run) touching_.erase(at);
        if (shown) _finish_touch(results);
    } else if (shown) {
        _finish_click(results);
    }
}

void StagePlayer::_finish_click(const vok::EventResults& results) {
    if (auto failure = failure_text(results.result)) display_.show_status(*failure, Tone::error);
    const std::shared_ptr<vok::KeptRun>& kept = runs_.kept();
    if (!kept) return;
    // Every record the handler left is played, glide or not: a step already made finds its
    // object at the target and only waits one interval.
    vok::StageSnapshot stage = kept->stage(results.moves.get());
    if (!stage.moves.empty()) return _run_smooth_moves(stage.moves);
    draw_and_test(std::move(stage));
}

void StagePlayer::_finish_touch(const vok::EventResults& results) {
    // Stopping a touch handler is the user's own doing, not its error.
    if (results.result.interrupted) return;
    if (auto message = failure_message(results.result))
        display_.show_status(QStringLiteral("触碰事件错误: ") + *message, Tone::error);
}

void StagePlayer::_run_smooth_moves(const std::vector<vok::StageMove>& moves) {
    std::shared_ptr<const vok::KeptRun> kept = runs_.kept();
    if (!kept || moves.empty()) return;
    std::erase_if(sequences_, [](const auto& s) { return s.expired(); });
    const vok::KeptRun* own = kept.get();
    QPointer<StagePlayer> self(this);
    sequences_.push_back(
        GlideSequence::play(std::move(kept), moves, clock_, [self, own](vok::StageSnapshot stage) {
            // A glide goes on when a later run has replaced its stage, moving its own records,
            // but it no longer draws over the stage shown now or starts that run's handlers.
            if (self && self->runs_.kept().get() == own) self->draw_and_test(std::move(stage));
        }));
}

void StagePlayer::draw_and_test(vok::StageSnapshot stage) {
    const std::optional<std::size_t> target = _check_touch(stage.objects);
    const std::string name = target ? stage.objects[*target].name : std::string();
    display_.show_stage(std::move(stage.objects), stage.botlight);
    if (target) _run_touch(name);
}

void StagePlayer::_run_touch(const std::string& name) {
    // No touch handler starts while a run or a click handler is in progress.
    if (runs_._running()) return;
    const vok::KeptRun* kept = runs_.kept().get();
    const auto at = touching_.find(name);
    if (at != touching_.end() && at->second.kept == kept) return;
    if (const std::uint64_t id = runs_.run_handler(name, vok::EventKind::touch))
        touching_[name] = Touching{id, kept};
}

std::size_t StagePlayer::playing() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& s) {
            const auto held = s.lock();
            return held && !held->finished();
        }));
}

}  // namespace vok::stage
