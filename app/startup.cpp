#include "app/startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define VOK_HAS_DEMANGLER 1
#endif

namespace vok::app {

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::string kind_of(const std::exception& error) {
    const char* raw = typeid(error).name();
#ifdef VOK_HAS_DEMANGLER
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return raw;
}

QtMessageHandler previous_handler = nullptr;

// Before the window exists, Qt's messages are about opening the screen: its warnings are held
// back, and a fatal one (no platform could be opened) ends the start-up in Chinese.
void startup_messages(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fputs((display_not_answering_line() + "\n").c_str(), stdout);
    std::fflush(stdout);
    std::_Exit(1);
}

}  // namespace

bool display_available() {
#if defined(__linux__) || defined(__FreeBSD__)
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

std::string display_not_answering_line() {
    std::string screen;
    if (set("DISPLAY")) {
        screen = std::string("（DISPLAY=") + std::getenv("DISPLAY") + "）";
    } else if (set("WAYLAND_DISPLAY")) {
        screen = std::string("（WAYLAND_DISPLAY=") + std::getenv("WAYLAND_DISPLAY") + "）";
    }
    return "无法连接到屏幕" + screen +
           "，打不开 VOK 编辑器；可以在终端里用 vok run 程序.okv 运行程序。";
}

void watch_startup() {
    previous_handler = qInstallMessageHandler(startup_messages);
}

void end_startup_watch() {
    qInstallMessageHandler(previous_handler);
}

std::string failure_text(const std::exception& error) {
    return kind_of(error) + ": " + error.what();
}

void load_chinese_translations() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const char* catalogue : {"qt", "qtbase"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(chinese, catalogue, "_", folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
        delete translator;
    }
}

}  // namespace vok::app
