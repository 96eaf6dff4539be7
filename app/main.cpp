// The workbench's entry: one optional argument, a program file to open.
#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/startup.h"
#include "app/vok_editor.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "run/workers.h"

namespace {

// How long a closed window gives an interrupted program to end before the process ends anyway.
constexpr std::chrono::milliseconds LAST_WORDS{150};

void show_startup_failure(const std::string& text) {
    try {
        QWidget hidden;
        vok::ui::dialogs().show_error(&hidden, "VOK 启动失败", QString::fromStdString(text));
    } catch (...) {
        // Nothing more can be shown.
    }
}

int run_workbench() {
    const QStringList arguments = QApplication::arguments();
    const QString initial_file = arguments.size() > 1 ? arguments.at(1) : QString();
    vok::app::VOKEditor window(initial_file);
    window.run();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (!vok::app::display_available()) {
        std::cout << vok::app::NO_DISPLAY_LINE << std::endl;
        return 1;
    }
    vok::app::watch_startup();
    QApplication app(argc, argv);
    vok::app::end_startup_watch();
    vok::app::load_chinese_translations();
    QApplication::setApplicationName("VOK");
    QApplication::setFont(vok::ui::ui_font(9));
    int code = 0;
    try {
        code = run_workbench();
    } catch (const std::exception& error) {
        const std::string text = vok::app::failure_text(error);
        show_startup_failure(text);
        std::cerr << "VOK 启动失败: " << text << std::endl;
        return 1;
    }
    // A program may still be running (an endless loop, a wait for input): it was interrupted
    // when the window closed. Give it a moment, then end without tearing anything down under it.
    if (!vok::run::workers::wait_idle(LAST_WORDS)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
