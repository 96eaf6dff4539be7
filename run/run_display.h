// How run control shows what runs do: the window implements it with the output pane, the stage
// and the input dialog. Every call comes on the interface thread.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "run/run_queue.h"
#include "ui/tone.h"
#include "vok/stage.h"

namespace vok::run {

class RunDisplay {
  public:
    virtual ~RunDisplay() = default;

    // A new run begins: the pane and the stage are emptied; the run's pictures are found from
    // `picture_folder`.
    virtual void clear(const QString& picture_folder) = 0;
    // One of the workbench's own lines.
    virtual void show_status(const QString& text, ui::Tone tone) = 0;
    // Lines a program printed, in order.
    virtual void show_printed(std::vector<PrintedText> lines) = 0;
    // The stage as it stands: the declared buttons before a run, the records after it.
    // `botlight`: pressed buttons light up.
    virtual void show_stage(std::vector<vok::StageObject> objects, bool botlight) = 0;
    // A question for the user; answered through `question.answer`, "" when cancelled. Several
    // may come while one is still open: they are asked one after another, in order.
    virtual void ask(InputRequest question) = 0;
    // Every open or waiting question is dropped (the runs that asked were stopped).
    virtual void drop_questions() = 0;
};

}  // namespace vok::run
