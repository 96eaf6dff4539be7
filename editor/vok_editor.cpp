/*
 * Ties the window's parts together: setup_ui builds the toolbar, the columns, the status bar and
 * the run controller, then connect_actions joins buttons, shortcuts and signals to them. Every way
 * of starting a program here ends in run_code, which hands the editor's text to the controller;
 * the controller's busy signal in turn shows or hides the stop button. Loading replaces the text,
 * path and file label only after a successful read. The stage-only view hides the other parts, and
 * `_fullscreen` keeps it from being entered or left twice.
 */
#include "editor/vok_editor.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/column_layout.h"
#include "editor/default_code.h"
#include "editor/editor_column.h"
#include "editor/program_file.h"
#include "editor/project_panel.h"
#include "editor/style.h"
#include "editor/toolbar.h"
#include "stage/dialogs.h"
#include "stage/fonts.h"
#include "stage/keys/key_capture.h"
#include "stage/output_pane.h"
#include "stage/run_controller.h"
#include "stage/stage_view.h"
#include "vok/model.h"

namespace vok::editor {

namespace {

const QString VERSION = QString::fromUtf8(vok::VOK_VERSION.data(), vok::VOK_VERSION.size());
constexpr int QUICK_RUN_DELAY_MS = 100;
constexpr int EXIT_BUTTON_OFFSET = 10;

}  // namespace

stage::KeyCapture& key_capture() {
    // Made on first use on the interface thread; never destroyed, since a program's worker may
    // still reach it while the process ends.
    static auto* capture = new stage::KeyCapture;
    return *capture;
}

VOKEditor::VOKEditor(const QString& initial_file) {
    setWindowTitle(QStringLiteral("VOK 编辑器 v%1 — Voyage Of Knowing").arg(VERSION));
    resize(900, 650);
    paint_background(*this, "#1e1e1e");
    setup_ui();
    // A file that loads waits for the user to run it; only the welcome program starts by itself.
    if (initial_file.isEmpty() || !_open_initial(initial_file)) show_welcome(true);
}

VOKEditor::~VOKEditor() = default;

// Also sets `stage`, so it must run before the run controller is made.
QWidget* VOKEditor::make_stage_column() {
    auto* column = new QWidget(_main_frame);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(flat_label("  🎯 舞台  (Scratch 坐标 x:-240~240, y:-180~180)", "#888888",
                                 "#252526", 9, false, column));
    stage = new stage::StageView(column);
    layout->addWidget(stage, 1);
    return column;
}

// The order matters: `output` comes from the left column, the controller takes `output` and
// `stage`, and connect_actions uses the toolbar, the editor, the controller and the timer, so it
// comes last.
void VOKEditor::setup_ui() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    _toolbar = new Toolbar(this);
    root->addWidget(_toolbar);

    _main_frame = new QWidget(this);
    paint_background(*_main_frame, "#1e1e1e");
    _project_frame = new ProjectPanel(_main_frame);
    _left_frame = new EditorColumn(_main_frame);
    output = _left_frame->output;
    _right_frame = make_stage_column();
    columns_ = new ColumnLayout(_main_frame);
    columns_->set_columns(_project_frame, _left_frame, _right_frame);
    root->addWidget(_main_frame, 1);

    status_bar = flat_label({}, "white", "#007acc", 9, false, this);
    // The line count signal is not connected yet, so the bar gets a first text here.
    set_line_count(0);
    root->addWidget(status_bar);

    runner = new stage::RunController({this, output, stage, &key_capture()}, this);
    quick_run_timer = new QTimer(this);
    quick_run_timer->setSingleShot(true);
    quick_run_timer->setInterval(QUICK_RUN_DELAY_MS);
    connect_actions();
}

void VOKEditor::connect_actions() {
    connect(_toolbar->run_button, &QPushButton::clicked, this, &VOKEditor::run_code);
    connect(_toolbar->quick_run_button, &QPushButton::clicked, this, &VOKEditor::quick_run);
    connect(_toolbar->stop_button, &QPushButton::clicked, runner, &stage::RunController::stop);
    connect(runner, &stage::RunController::busy_changed, _toolbar, &Toolbar::show_stop);
    connect(quick_run_timer, &QTimer::timeout, this, &VOKEditor::run_code);
    connect(_left_frame, &EditorColumn::line_count_changed, this, &VOKEditor::set_line_count);

    // Qt tells the main Return key from the keypad's Enter, so each needs a shortcut. Both work
    // only while the editor itself has the focus.
    for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::Key_Return),
                              QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* run_keys = new QShortcut(keys, _left_frame->editor, nullptr, nullptr,
                                       Qt::WidgetShortcut);
        connect(run_keys, &QShortcut::activated, this, &VOKEditor::run_code);
    }
    auto* stop_keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), this);
    connect(stop_keys, &QShortcut::activated, runner, &stage::RunController::stop);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Enabled only in the stage-only view, so that Escape stays free for other uses in the normal
    // one.
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &VOKEditor::quick_exit);
}

void VOKEditor::set_line_count(int lines) {
    status_bar->setText(QStringLiteral("VOK v%1  |  行数: %2").arg(VERSION).arg(lines));
}

void VOKEditor::run_code() {
    const QString folder =
        current_file.isEmpty() ? QString() : QFileInfo(current_file).absolutePath();
    runner->run_code(_left_frame->code(), folder);
}

void VOKEditor::show_welcome(bool autorun) {
    _left_frame->set_code(QString::fromUtf8(DEFAULT_CODE));
    if (autorun) run_code();
}

void VOKEditor::quick_run() {
    // A second entry would make another exit button and lose the pointer to the first.
    if (_fullscreen) return;
    _fullscreen = true;
    _toolbar->hide();
    _project_frame->hide();
    _left_frame->hide();
    status_bar->hide();
    // The button lies outside the layout, so it is placed and sized by hand. It needs show()
    // because a child added to a visible window starts hidden, and raise() to lie above the stage.
    _fs_exit = flat_button("✖ 退出 (Esc)", EXIT_BUTTON, true, this);
    _fs_exit->move(EXIT_BUTTON_OFFSET, EXIT_BUTTON_OFFSET);
    _fs_exit->adjustSize();
    _fs_exit->show();
    _fs_exit->raise();
    connect(_fs_exit, &QPushButton::clicked, this, &VOKEditor::quick_exit);
    escape_->setEnabled(true);
    quick_run_timer->start();
}

void VOKEditor::quick_exit() {
    if (!_fullscreen) return;
    _fullscreen = false;
    // This may be running inside the button's own clicked signal, so deletion waits for the event
    // loop; deleting at once would destroy the sender during its signal.
    if (_fs_exit) _fs_exit->deleteLater();
    _fs_exit = nullptr;
    escape_->setEnabled(false);
    _toolbar->show();
    _project_frame->show();
    _left_frame->show();
    status_bar->show();
}

void VOKEditor::run() {
    show();
    raise();
    activateWindow();
}

// A missing file is reported in the output pane, a failed read in a dialog; both return false and
// leave the current program in place.
bool VOKEditor::_load_okv(const QString& path) {
    if (!QFileInfo::exists(path)) {
        output->_log(QStringLiteral("文件不存在: %1").arg(path));
        return false;
    }
    auto read = read_program_file(path);
    if (auto* failure = std::get_if<ReadFailure>(&read)) {
        stage::dialogs().show_error(this, "无法打开文件", failure->message);
        return false;
    }
    _left_frame->set_code(std::get<QString>(read));
    current_file = path;
    _toolbar->file_label->setText(QFileInfo(path).fileName());
    return true;
}

bool VOKEditor::_open_initial(const QString& path) {
    if (path.isEmpty()) return false;
    // Turns away folders too, which the plain existence test in _load_okv would let through.
    if (!QFileInfo(path).isFile()) {
        stage::dialogs().show_error(this, "无法打开文件",
                                    QStringLiteral("找不到该文件：\n%1").arg(path));
        return false;
    }
    return _load_okv(path);
}

void VOKEditor::closeEvent(QCloseEvent* event) {
    // A program still running is told to stop; nothing waits for it.
    runner->interrupt_all();
    event->accept();
}

}  // namespace vok::editor
