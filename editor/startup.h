// What the program entry needs besides the window: whether a screen can be opened at all, and
// the text of a failure that ends the start-up.
#pragma once

#include <exception>
#include <string>

namespace vok::editor {

// False where no window can be shown (a Linux machine without X11 or Wayland, and no Qt
// platform named).
bool display_available();

// The one line shown, instead of a window, where there is no screen.
inline constexpr const char* NO_DISPLAY_LINE =
    "这台电脑现在没有可用的屏幕，无法打开 VOK 编辑器；可以在终端里用 vok run 程序.okv 运行程序。";

// "{kind}: {message}" for a failure that reached the entry.
std::string failure_text(const std::exception& error);

}  // namespace vok::editor
