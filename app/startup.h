// What the program entry needs besides the window: whether a screen can be opened at all, the
// text of a failure that ends the start-up, and Qt's own texts in Chinese.
#pragma once

#include <exception>
#include <string>

namespace vok::app {

// False where no window can be shown (a Linux machine without X11 or Wayland, and no Qt
// platform named).
bool display_available();

// The one line shown, instead of a window, where there is no screen.
inline constexpr const char* NO_DISPLAY_LINE =
    "这台电脑现在没有可用的屏幕，无法打开 VOK 编辑器；可以在终端里用 vok run 程序.okv 运行程序。";

// The one line shown when the screen named in DISPLAY does not answer.
std::string display_not_answering_line();

// Until `end_startup_watch`, a screen that cannot be opened ends the process with
// `display_not_answering_line()` and status 1, instead of Qt's English message and an abort.
// Call before the application object is made.
void watch_startup();
void end_startup_watch();

// "{kind}: {message}" for a failure that reached the entry.
std::string failure_text(const std::exception& error);

// Loads Qt's own Chinese texts (the standard buttons' "确定" and "取消", the file dialogs) when
// they are installed. Call once the application object exists.
void load_chinese_translations();

}  // namespace vok::app
