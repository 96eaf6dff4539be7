// The workbench's one window: toolbar, project panel, code editor with the output pane, the
// stage and the status bar, and the stage-only view that shows nothing but the stage. It only
// composes: the parts do the work, and the window connects them.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "app/actions.h"

class QLabel;
class QPushButton;
class QTimer;

namespace vok::editor {
class EditorColumn;
}
namespace vok::project {
class FileCommands;
class ProgramDocument;
class ProgramFiles;
class ProjectPanel;
class Recovery;
}  // namespace vok::project
namespace vok::run {
class KeyCapture;
class RunController;
}  // namespace vok::run
namespace vok::stage {
class StageModel;
class StagePlayer;
class StageView;
class TimerClock;
}  // namespace vok::stage
namespace vok::ui {
class InputAsker;
class OutputPane;
}  // namespace vok::ui
namespace vok::update {
class Updates;
}

namespace vok::app {

class ColumnLayout;
class Toolbar;
class WindowRunDisplay;

class VOKEditor : public QWidget {
    Q_OBJECT
  public:
    // Builds the window, offers back the unsaved text an earlier workbench left behind, and
    // when that is not wanted opens `initial_file`, or shows and runs the welcome program when
    // there is none or it cannot be opened; then fills the project tree.
    explicit VOKEditor(const QString& initial_file = {});
    ~VOKEditor() override;

    // Runs the editor's program.
    void run_code();
    // The stage-only view, entered with a run 100 ms later, and left again.
    void quick_run();
    void quick_exit();
    // Shows the welcome program, and runs it when `autorun`.
    void show_welcome(bool autorun = true);
    // Shows the window in front of every other, with the keyboard focus.
    void run();

    // The open program file; empty for an unsaved text.
    const QString& current_file() const;
    project::ProgramDocument* document() const { return document_; }
    project::ProgramFiles* files() const { return files_; }
    project::FileCommands* file_commands() const { return file_commands_; }
    project::Recovery* recovery() const { return recovery_; }
    bool stage_only() const { return _fullscreen; }

    // The parts, for tests and the benchmark.
    const Actions& actions() const { return actions_; }
    Toolbar* toolbar() const { return _toolbar; }
    QWidget* main_frame() const { return _main_frame; }
    project::ProjectPanel* project_panel() const { return _project_frame; }
    editor::EditorColumn* editor_column() const { return _left_frame; }
    QWidget* stage_column() const { return _right_frame; }
    stage::StageView* stage() const { return stage_; }
    ui::OutputPane* output() const { return output_; }
    QLabel* status_bar() const { return status_bar_; }
    run::RunController* runner() const { return runner_; }
    stage::StagePlayer* player() const { return player_; }
    QTimer* quick_run_timer() const { return quick_run_timer_; }
    QPushButton* exit_button() const { return _fs_exit; }
    update::Updates* updates() const { return updates_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void setup_ui();
    QWidget* make_stage_column();
    void make_run_parts();
    void make_file_parts();
    void connect_actions();
    void connect_files();
    void set_line_count(int lines);
    // True when the user took back the text an earlier workbench left unsaved.
    bool restore_left_behind();

    project::ProgramDocument* document_ = nullptr;
    project::ProgramFiles* files_ = nullptr;
    project::FileCommands* file_commands_ = nullptr;
    project::Recovery* recovery_ = nullptr;
    bool _fullscreen = false;
    QPushButton* _fs_exit = nullptr;
    QWidget* focus_before_stage_only_ = nullptr;

    Actions actions_;
    Toolbar* _toolbar = nullptr;
    QWidget* _main_frame = nullptr;
    ColumnLayout* columns_ = nullptr;
    project::ProjectPanel* _project_frame = nullptr;
    editor::EditorColumn* _left_frame = nullptr;
    QWidget* _right_frame = nullptr;
    stage::StageView* stage_ = nullptr;
    stage::StageModel* stage_model_ = nullptr;
    ui::OutputPane* output_ = nullptr;
    QLabel* status_bar_ = nullptr;
    ui::InputAsker* asker_ = nullptr;
    std::unique_ptr<WindowRunDisplay> display_;
    run::RunController* runner_ = nullptr;
    stage::TimerClock* frame_clock_ = nullptr;
    stage::StagePlayer* player_ = nullptr;
    QTimer* quick_run_timer_ = nullptr;  // the delayed run of the stage-only view

    // The update check (by itself once shown, and from 🔄 检查更新) and 📜 更新日志.
    void make_updates();
    update::Updates* updates_ = nullptr;
};

// Keyboard capture is application-wide, one for the process.
run::KeyCapture& key_capture();

}  // namespace vok::app
