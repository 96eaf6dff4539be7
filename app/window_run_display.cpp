#include "app/window_run_display.h"

#include "stage/stage_model.h"
#include "ui/input_asker.h"
#include "ui/output_pane.h"

namespace vok::app {

WindowRunDisplay::WindowRunDisplay(ui::OutputPane& pane, stage::StageModel& stage,
                                   ui::InputAsker& asker)
    : pane_(pane), stage_(stage), asker_(asker) {}

void WindowRunDisplay::clear(const QString& picture_folder) {
    pane_.clear_pane();
    stage_.clear(picture_folder);
    crowd_noted_ = false;
}

void WindowRunDisplay::show_status(const QString& text, ui::Tone tone) {
    pane_._log(text, tone);
}

void WindowRunDisplay::show_printed(std::vector<run::PrintedText> lines) {
    std::vector<ui::PrintedLine> shown;
    shown.reserve(lines.size());
    for (run::PrintedText& line : lines)
        shown.push_back({QString::fromStdString(line.text), line.color});
    pane_.append_printed(shown);
}

void WindowRunDisplay::show_stage(std::vector<vok::StageObject> objects, bool botlight) {
    stage_.set_objects(std::move(objects), botlight);
}

void WindowRunDisplay::ask(run::InputRequest question) {
    asker_.ask(QString::fromStdString(question.prompt),
               [answer = question.answer](std::optional<QString> text) {
                   answer->give(text ? text->toStdString() : std::string());
               });
}

void WindowRunDisplay::drop_questions() {
    asker_.drop_all();
}

void WindowRunDisplay::note_crowd(qsizetype total, std::size_t drawn) {
    if (std::exchange(crowd_noted_, true)) return;  // once a run, not at every drawing
    pane_._log(
        QStringLiteral("舞台上的对象太多（%1 个），只画出了最上面的 %2 个").arg(total).arg(drawn),
        ui::Tone::info);
}

}  // namespace vok::app
