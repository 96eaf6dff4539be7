// The welcome program, shown and run when the workbench starts without a file.
#pragma once

namespace vok::app {

inline constexpr const char* DEFAULT_CODE =
    "/being/\n"
    "^欢迎使用VOK，由kelm工作室打造的全新编程语言^\n"
    "import move\n"
    "/bot/hello/txt/\"你好\"/c=31/x=0/y=0\n"
    "    print(\"你点了我！\")c=32";

}  // namespace vok::app
