// The window's side of a run: status and printed lines go to the output pane, the stage to the
// stage model, questions to the input asker.
#pragma once

#include "run/run_display.h"

namespace vok::ui {
class InputAsker;
class OutputPane;
}  // namespace vok::ui
namespace vok::stage {
class StageModel;
}

namespace vok::app {

class WindowRunDisplay : public run::RunDisplay {
  public:
    WindowRunDisplay(ui::OutputPane& pane, stage::StageModel& stage, ui::InputAsker& asker);

    void clear(const QString& picture_folder) override;
    void show_status(const QString& text, ui::Tone tone) override;
    void show_printed(std::vector<run::PrintedText> lines) override;
    void show_stage(std::vector<vok::StageObject> objects, bool botlight) override;
    void ask(run::InputRequest question) override;
    void drop_questions() override;

    // Says once a run that the stage has more objects than it draws.
    void note_crowd(qsizetype total, std::size_t drawn);

  private:
    ui::OutputPane& pane_;
    stage::StageModel& stage_;
    ui::InputAsker& asker_;
    bool crowd_noted_ = false;
};

}  // namespace vok::app
