// The workbench's one window: toolbar, project panel, code editor with the output pane, the
// stage and the status bar, and the stage-only view that shows nothing but the stage.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QShortcut;
class QTimer;

namespace vok::stage {
class KeyCapture;
class RunController;
class StageView;
class OutputPane;
}  // namespace vok::stage

namespace vok::editor {

class EditorColumn;
class ProjectPanel;
class Toolbar;
class ColumnLayout;

class VOKEditor : public QWidget {
    Q_OBJECT
  public:
    // Builds the window, then opens `initial_file`, or shows and runs the welcome program when
    // there is none or it cannot be opened.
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
    QString current_file;
    bool _fullscreen = false;
    QPushButton* _fs_exit = nullptr;

    Toolbar* _toolbar = nullptr;
    QWidget* _main_frame = nullptr;
    ProjectPanel* _project_frame = nullptr;
    EditorColumn* _left_frame = nullptr;
    QWidget* _right_frame = nullptr;
    stage::StageView* stage = nullptr;
    QLabel* status_bar = nullptr;
    stage::OutputPane* output = nullptr;
    stage::RunController* runner = nullptr;
    QTimer* quick_run_timer = nullptr;  // the delayed run of the stage-only view

    // Loads the start-up file; false (after telling the user) when it cannot.
    bool _open_initial(const QString& path);
    bool _load_okv(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void setup_ui();
    QWidget* make_stage_column();
    void connect_actions();
    void set_line_count(int lines);

    ColumnLayout* columns_ = nullptr;
    QShortcut* escape_ = nullptr;  // leaves the stage-only view
};

// Keyboard capture is application-wide, one for the process.
stage::KeyCapture& key_capture();

}  // namespace vok::editor
