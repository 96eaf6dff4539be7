#include "app/vok_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/column_layout.h"
#include "app/default_code.h"
#include "app/toolbar.h"
#include "app/version.h"
#include "app/window_run_display.h"
#include "audio/music.h"
#include "editor/code_editor.h"
#include "editor/editor_column.h"
#include "popups/show_popups.h"
#include "project/app_folder.h"
#include "project/file_commands.h"
#include "project/program_document.h"
#include "project/program_files.h"
#include "project/project_panel.h"
#include "project/project_tree.h"
#include "project/recovery.h"
#include "project/recovery_offer.h"
#include "run/keys/key_capture.h"
#include "run/run_controller.h"
#include "stage/stage_model.h"
#include "stage/stage_player.h"
#include "stage/stage_view.h"
#include "stage/timer_clock.h"
#include "ui/input_asker.h"
#include "ui/output_pane.h"
#include "ui/palette.h"
#include "ui/style.h"
#include "update/updates.h"

namespace vok::app {

namespace {

namespace palette = ui::palette;

constexpr int QUICK_RUN_DELAY_MS = 100;
constexpr int EXIT_BUTTON_OFFSET = 10;
const QString INPUT_TITLE = QStringLiteral("VOK 输入");

}  // namespace

audio::Music& music() {
    // As key capture: a program's worker may still play while the process ends.
    static auto* player = new audio::Music;
    return *player;
}

run::KeyCapture& key_capture() {
    // Made on first use on the interface thread; never destroyed, since a program's worker may
    // still reach it while the process ends.
    static auto* capture = new run::KeyCapture;
    return *capture;
}

VOKEditor::VOKEditor(const QString& initial_file) {
    setWindowTitle(QStringLiteral("VOK 编辑器 v%1 — Voyage Of Knowing").arg(version_text()));
    resize(900, 650);
    ui::paint_background(*this, palette::WINDOW);
    // The window itself takes the keys in the stage-only view, where the editor is hidden.
    setFocusPolicy(Qt::StrongFocus);
    setup_ui();
    if (!restore_left_behind() && (initial_file.isEmpty() || !files_->_open_initial(initial_file)))
        show_welcome(true);
    _project_frame->_refresh_project();
}

VOKEditor::~VOKEditor() {
    // The asker answers its open questions as it goes; the display it answers through goes
    // first, so nothing is answered into a half-destroyed window.
    asker_->drop_all();
}

QWidget* VOKEditor::make_stage_column() {
    auto* column = new QWidget(_main_frame);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ui::flat_label("  🎯 舞台  (Scratch 坐标 x:-240~240, y:-180~180)",
                                     palette::MUTED, palette::BAR, 9, false, column));
    stage_ = new stage::StageView(column);
    stage_->setObjectName("stage");
    layout->addWidget(stage_, 1);
    return column;
}

void VOKEditor::setup_ui() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    _main_frame = new QWidget(this);
    ui::paint_background(*_main_frame, palette::WINDOW);
    _project_frame = new project::ProjectPanel(project::_pinned_path(), _main_frame);
    _left_frame = new editor::EditorColumn(_main_frame);
    output_ = _left_frame->output();
    _right_frame = make_stage_column();
    columns_ = new ColumnLayout(_main_frame);
    columns_->set_columns(_project_frame, _left_frame, _right_frame);

    actions_ = make_actions(*this, *_left_frame->editor());
    _toolbar = new Toolbar(actions_, this);
    root->addWidget(_toolbar);
    root->addWidget(_main_frame, 1);

    status_bar_ = ui::flat_label({}, palette::WHITE, palette::STATUS_BAR, 9, false, this);
    status_bar_->setObjectName("status_bar");
    set_line_count(0);
    root->addWidget(status_bar_);

    make_run_parts();
    make_file_parts();
    quick_run_timer_ = new QTimer(this);
    quick_run_timer_->setSingleShot(true);
    quick_run_timer_->setInterval(QUICK_RUN_DELAY_MS);
    connect_actions();
    make_updates();
    connect_files();
}

void VOKEditor::make_file_parts() {
    document_ = new project::ProgramDocument(this);
    const auto log = [this](const QString& line) { output_->_log(line, ui::Tone::info); };
    files_ =
        new project::ProgramFiles(*document_, *this,
                                  {[this] { return _left_frame->code(); },
                                   [this](const QString& text) { _left_frame->set_code(text); }},
                                  log, this);
    file_commands_ = new project::FileCommands(*_project_frame, *document_, *this, log, this);
    recovery_ = new project::Recovery(
        project::Recovery::default_folder(), *document_, [this] { return _left_frame->code(); },
        this);
}

void VOKEditor::make_run_parts() {
    stage_model_ = new stage::StageModel(this);
    connect(stage_model_, &stage::StageModel::changed, stage_,
            [this] { stage_->render_bots(stage_model_->scene()); });
    asker_ = new ui::InputAsker(this, INPUT_TITLE, this);
    display_ = std::make_unique<WindowRunDisplay>(*output_, *stage_model_, *asker_);
    runner_ = new run::RunController(*display_, key_capture(), this);
    music();  // made here, on the interface thread, where its player must live
    runner_->set_music([](const vok::MusicCommand& command, const QString& folder) {
        return music().play_music(command, folder);
    });
    connect(
        runner_, &run::RunController::popups_requested, this,
        [this](const std::vector<vok::StagePopup>& popups) { popups::_show_popups(this, popups); });
    connect(asker_, &ui::InputAsker::stop_requested, runner_, &run::RunController::stop);
    frame_clock_ = new stage::TimerClock(this);
    player_ = new stage::StagePlayer(*runner_, *display_, *frame_clock_, this);
    connect(stage_, &stage::StageView::bot_clicked, player_, &stage::StagePlayer::on_bot_click);
    connect(stage_, &stage::StageView::picture_failed, this,
            [this](const QString& notice) { output_->_log(notice, ui::Tone::info); });
    connect(stage_, &stage::StageView::objects_left_out, this,
            [this](qsizetype total) { display_->note_crowd(total, stage::StageView::MOST_DRAWN); });
}

void VOKEditor::connect_actions() {
    connect(actions_.run, &QAction::triggered, this, &VOKEditor::run_code);
    connect(actions_.quick_run, &QAction::triggered, this, &VOKEditor::quick_run);
    connect(actions_.stop, &QAction::triggered, runner_, &run::RunController::stop);
    connect(actions_.quick_exit, &QAction::triggered, this, &VOKEditor::quick_exit);
    connect(runner_, &run::RunController::stoppable_changed, actions_.stop, &QAction::setVisible);
    connect(quick_run_timer_, &QTimer::timeout, this, &VOKEditor::run_code);
    connect(_left_frame, &editor::EditorColumn::line_count_changed, this,
            &VOKEditor::set_line_count);
}

void VOKEditor::connect_files() {
    connect(actions_.save, &QAction::triggered, files_, &project::ProgramFiles::save_file);
    connect(actions_.save_as, &QAction::triggered, files_, &project::ProgramFiles::save_file_as);
    connect(actions_.open, &QAction::triggered, files_, &project::ProgramFiles::open_file);
    connect(_project_frame->project_tree(), &project::ProjectTree::file_opened, files_,
            &project::ProgramFiles::_load_okv);
    connect(document_, &project::ProgramDocument::path_changed, _toolbar,
            [this] { _toolbar->set_file_name(document_->display_name()); });
    // The program's own lib/ colours its lines as it runs them.
    connect(document_, &project::ProgramDocument::path_changed, _left_frame,
            [this] { _left_frame->set_program_folder(document_->folder()); });
    // The editor's change flag and the document's follow each other: typing marks the program
    // changed, and a save marks the editor's text as the saved one.
    editor::CodeEditor* editor = _left_frame->editor();
    connect(editor, &QPlainTextEdit::modificationChanged, document_,
            &project::ProgramDocument::set_modified);
    connect(document_, &project::ProgramDocument::modified_changed, editor,
            [editor](bool modified) { editor->document()->setModified(modified); });
    connect(editor, &QPlainTextEdit::textChanged, recovery_, &project::Recovery::note_change);
}

bool VOKEditor::restore_left_behind() {
    const auto record = recovery_->claim();
    return record &&
           project::offer_left_behind(*record, *recovery_, *document_, *this,
                                      [this](const QString& text) { _left_frame->set_code(text); });
}

void VOKEditor::set_line_count(int lines) {
    status_bar_->setText(QStringLiteral("VOK v%1  |  行数: %2").arg(version_text()).arg(lines));
}

const QString& VOKEditor::current_file() const {
    return document_->path();
}

void VOKEditor::run_code() {
    runner_->run_code(_left_frame->code(), document_->folder());
}

void VOKEditor::show_welcome(bool autorun) {
    const QString welcome = QString::fromUtf8(DEFAULT_CODE);
    _left_frame->set_code(welcome);
    document_->set_baseline(welcome);  // nothing to keep while it is unchanged
    if (autorun) run_code();
}

void VOKEditor::quick_run() {
    if (_fullscreen) return;
    _fullscreen = true;
    // Keys must not reach the hidden editor: a keyboard game's keys go to the window, where the
    // program's key capture and Escape see them.
    focus_before_stage_only_ = focusWidget();
    setFocus(Qt::OtherFocusReason);
    _toolbar->hide();
    _project_frame->hide();
    _left_frame->hide();
    status_bar_->hide();
    _fs_exit = ui::action_button(actions_.quick_exit, palette::EXIT_BUTTON, true, this);
    _fs_exit->setObjectName("exit_button");
    actions_.quick_exit->setEnabled(true);
    _fs_exit->move(EXIT_BUTTON_OFFSET, EXIT_BUTTON_OFFSET);
    _fs_exit->adjustSize();
    _fs_exit->show();
    _fs_exit->raise();
    quick_run_timer_->start();
}

void VOKEditor::quick_exit() {
    if (!_fullscreen) return;
    _fullscreen = false;
    actions_.quick_exit->setEnabled(false);
    if (_fs_exit) _fs_exit->deleteLater();
    _fs_exit = nullptr;
    _toolbar->show();
    _project_frame->show();
    _left_frame->show();
    status_bar_->show();
    if (focus_before_stage_only_ && focus_before_stage_only_->isVisible())
        focus_before_stage_only_->setFocus(Qt::OtherFocusReason);
}

void VOKEditor::run() {
    show();
    raise();
    activateWindow();
    updates_->schedule_automatic_check();
}

void VOKEditor::closeEvent(QCloseEvent* event) {
    // Whatever still runs is told to stop, and its questions close; nothing waits for it.
    runner_->interrupt_all();
    // Closing asks nothing: unsaved text stays in the recovery record for the next start.
    recovery_->close();
    event->accept();
}

void VOKEditor::make_updates() {
    updates_ = new update::Updates(*this);
    connect(actions_.check_update, &QAction::triggered, updates_,
            [this] { updates_->check_for_update(true); });
    connect(actions_.changelog, &QAction::triggered, updates_, &update::Updates::show_changelog);
}

}  // namespace vok::app
