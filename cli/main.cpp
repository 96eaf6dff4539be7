// `vok`: run and check VOK programs in a terminal.
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "json_dump.h"
#include "key_capture.h"
#include "output_keeper.h"
#include "run_thread.h"
#include "stage_summary.h"
#include "terminal.h"
#include "vok/vok.h"

namespace {

using namespace vok;
using namespace vok::cli;

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_DIAGNOSTICS = 1;
constexpr int EXIT_USAGE = 2;

constexpr std::string_view HELP =
    R"(VOK 命令行工具：在终端里运行和检查 VOK 程序（.okv 文件，第一行必须是 /being/）。

用法:
  vok run [--json] [--color=auto|always|never] [--memory 大小] 文件
  vok parse [--json] 文件
  vok --version
  vok --help

命令:
  run     运行程序。print 的内容边运行边显示，带颜色（c=31 这类色号）；
          input("提示") 会在终端提问并读取一行回答；按 Ctrl+C 停止运行。
          出错时把错误写到标准错误，格式为 "[第 N 行] 错误信息"。
  parse   只检查语法，不运行。没有问题时显示语句数量，有问题时列出全部错误。

选项:
  --json          以 JSON 输出结果，给工具和测试读取：
                  run:   {"output", "errors", "buttons", "moves", "popups", "env"}
                  parse: {"errors": [...]} 或 {"statements": [...]}
                  run --json 时 input 的回答从标准输入逐行读取（读完后得到空文本）。
  --color=模式    auto（默认，输出到终端时才上色）、always（总是上色）、never（不上色）。
  --memory 大小   run 时程序最多可用的内存，如 512M、2G（单位 K、M、G；默认 1G）。
                  用超了就停止运行，报告“内存不足”。
  文件            程序文件路径；写 - 表示从标准输入读取程序。

退出状态:
  0  运行（或检查）顺利完成
  1  程序有错误（语法错误或运行时错误），或者输出没能全部写出
  2  用法错误，或文件无法读取

例子:
  vok run examples/hello.okv
  vok run --json examples/hello.okv
  vok parse --json 我的程序.okv
)";

struct Options {
    std::string command;
    std::string file;
    bool json = false;
    ColorMode color = ColorMode::automatic;
    std::size_t memory = DEFAULT_MEMORY_BUDGET;
};

int usage_error(const std::string& message) {
    std::cerr << "vok: " << message << "\n用 vok --help 查看用法。\n";
    return EXIT_USAGE;
}

std::optional<ColorMode> color_mode(std::string_view value) {
    if (value == "auto") return ColorMode::automatic;
    if (value == "always") return ColorMode::always;
    if (value == "never") return ColorMode::never;
    return std::nullopt;
}

// A size such as 512M, 2G or 64K (a bare number counts bytes); nothing when it is not one.
std::optional<std::size_t> memory_size(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 12) return std::nullopt;
    std::string_view unit = text.substr(digits);
    if (unit.size() == 2 && (unit[1] == 'B' || unit[1] == 'b')) unit.remove_suffix(1);
    int shift = 0;
    if (unit == "K" || unit == "k")
        shift = 10;
    else if (unit == "M" || unit == "m")
        shift = 20;
    else if (unit == "G" || unit == "g")
        shift = 30;
    else if (!unit.empty())
        return std::nullopt;
    const unsigned long long number = std::stoull(std::string(text.substr(0, digits)));
    if (number == 0 || number > (std::numeric_limits<std::size_t>::max() >> shift))
        return std::nullopt;
    return static_cast<std::size_t>(number) << shift;
}

// Reads the options after the command; an error message when they make no sense.
std::optional<std::string> read_options(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg.starts_with("--color=") && options.command == "run") {
            auto mode = color_mode(std::string_view(arg).substr(8));
            if (!mode)
                return "--color 只能是 auto、always 或 never，而不是 '" + arg.substr(8) + "'";
            options.color = *mode;
        } else if ((arg == "--memory" || arg.starts_with("--memory=")) &&
                   options.command == "run") {
            const bool joined = arg != "--memory";
            if (!joined && i + 1 == args.size()) return "--memory 后面要写大小，如 512M";
            const std::string value = joined ? arg.substr(9) : args[++i];
            auto size = memory_size(value);
            if (!size)
                return "--memory 的大小要写成数字加单位，如 512M 或 2G，而不是 '" + value + "'";
            options.memory = *size;
        } else if (arg.size() > 1 && arg.front() == '-') {
            return "不认识的选项 '" + arg + "'";
        } else if (!options.file.empty()) {
            return "只能给一个程序文件（多出来的是 '" + arg + "'）";
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty())
        return "请给出要" + std::string(options.command == "run" ? "运行" : "检查") +
               "的程序文件（或用 - 表示标准输入）";
    return std::nullopt;
}

// Program files may end their lines with CR LF, LF or a lone CR (old Mac editors), as the
// workbench reads them; a lone CR becomes a line feed, CR LF is left for the parser.
std::string with_line_feeds(std::string text) {
    for (std::size_t i = text.find('\r'); i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    return text;
}

// The whole of a file opened for reading. A file whose size is known is read at once into a
// text of that size: a long program is then copied once and its pages touched once, where a
// growing buffer would copy it several times over fresh memory. Whatever is left after that
// size (a file still growing), or all of a file whose size cannot be told (a pipe), follows.
std::string read_whole(std::ifstream& in) {
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();  // what cannot seek is read from where it stands
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
        in.clear();
    }
    if (in.peek() != std::ifstream::traits_type::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += std::move(rest).str();
    }
    return text;
}

std::optional<std::string> read_program(const std::string& path, std::string& error) {
    if (path == "-") {
        std::ostringstream contents;
        contents << std::cin.rdbuf();
        std::cin.clear();
        return with_line_feeds(std::move(contents).str());
    }
    // A folder opens like a file on some systems and then reads as nothing.
    std::error_code is_folder_error;
    const bool folder = std::filesystem::is_directory(path, is_folder_error);
    std::ifstream in;
    if (!folder) in.open(path, std::ios::binary);
    if (folder || !in) {
        error = "无法读取文件 '" + path + "'：" + std::strerror(folder ? EISDIR : errno);
        return std::nullopt;
    }
    return with_line_feeds(read_whole(in));
}

void print_diagnostics(const std::vector<Diagnostic>& errors) {
    flush_output();  // the program's own lines come first
    for (const Diagnostic& d : errors)
        std::cerr << display_form(d) << '\n';
}

void print_stage_summary(const RunResults& results, bool color) {
    const std::string summary = stage_summary(results.kept()->run_stage());
    if (summary.empty()) return;
    std::cout << (color ? "\x1b[90m" + summary + Color::END : summary);
}

// Points standard output at standard error; returns the real standard output's descriptor.
int divert_stdout_to_stderr() {
    std::cout.flush();
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    if (saved >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
    return saved;
}

void restore_stdout(int saved) {
    if (saved < 0) return;
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

// Ends the process without taking the program's statements and values apart one by one: for
// a big program that takes longer than the run itself, and the system frees it all at once.
// Output that could not be written is an error, even when everything else went well.
[[noreturn]] void exit_now(int status) {
    if (const auto failure = output_failure()) {  // flushes standard output, and std::cout with it
        std::cerr << "vok: " << *failure << '\n';
        if (status == EXIT_CLEAN) status = EXIT_DIAGNOSTICS;
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

void print_run_json(RunResults& results) {
    keep_output();  // a long object may wait in the buffer for a slow reader
    const bool complete = write_run_json(results, std::cout);
    std::cout << '\n';
    if (!complete) std::cerr << "vok: 内存不足：舞台太大，JSON 里只写出了一部分按钮、移动或弹窗\n";
}

// A program's own `lib/` comes before the libraries that ship beside `vok`: the user's
// `lib/move.py` must win over the shipped one. A program read from standard input has none.
std::vector<std::filesystem::path> program_folders(const std::string& file) {
    if (file == "-") return {};
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error) return {};
    return {absolute.parent_path()};
}

int run_command(const Options& options, const std::string& source) {
    RunControl control;
    control.library_folders = program_folders(options.file);
    control.interrupt = &install_interrupt_handler();
    control.sleep = terminal_sleep(*control.interrupt);
    control.keep_output = options.json;  // the terminal shows each line as it is printed
    control.memory_budget = options.memory;
    const bool color = !options.json && use_color(options.color);
    KeyCapture keys;
    control.callbacks = options.json ? json_callbacks() : terminal_callbacks(color);
    if (!options.json) keys.add_callbacks(control.callbacks);
    // With --json, standard output carries the JSON object alone: whatever else writes there
    // during the run (a statement library's own print) goes to standard error instead.
    const int json_out = options.json ? divert_stdout_to_stderr() : -1;
    RunResults results;
    run_with_roomy_stack([&] { results = run_vok(source, nullptr, control); });
    keys.stop();  // capture ends with the run, as in the workbench
    if (options.json) {
        restore_stdout(json_out);
        print_run_json(results);
    } else {
        print_stage_summary(results, color);
        print_diagnostics(results.errors);
    }
    exit_now(results.errors.empty() ? EXIT_CLEAN : EXIT_DIAGNOSTICS);
}

// A parse makes many small objects and frees a few large arrays before it ends. Kept in the heap
// rather than mapped apart and given back at once, those arrays' pages serve what is made after
// them instead of fresh ones; the heap grows in larger steps, each a system call fewer.
void keep_freed_memory_at_hand() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
#endif
}

// The statements of a large program fill the heap from its start, each new page a fault of its
// own, and on a virtual machine those faults took as long as the parse itself. The heap the
// parse will fill is asked for first and backed by huge pages where the system grants them on
// request: a fault per 2 MiB. Only the parse does it; a run's memory budget reads resident
// pages, which huge ones would round up.
void back_parse_heap_with_huge_pages([[maybe_unused]] std::size_t source_bytes) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
    // About what a parse keeps per byte of source; below the mapping threshold set above, so
    // that the block comes from the heap and stays there when freed.
    constexpr std::size_t BYTES_PER_SOURCE_BYTE = 32;
    constexpr std::size_t MOST = std::size_t{48} << 20;
    const std::size_t bytes = std::min(source_bytes * BYTES_PER_SOURCE_BYTE, MOST);
    if (bytes < 2 * HUGE_PAGE) return;  // a small program has few pages to fault
    void* block = std::malloc(bytes);
    if (!block) return;
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (from + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = (from + bytes) & ~(HUGE_PAGE - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);
#endif
}

int parse_command(const Options& options, const std::string& source) {
    keep_freed_memory_at_hand();
    back_parse_heap_with_huge_pages(source.size());
    ParseOptions parse_options;
    parse_options.library_folders = program_folders(options.file);
    parse_options.interrupt = &install_interrupt_handler();
    ParseResult parsed;
    run_with_roomy_stack([&] { parsed = parse(source, parse_options); });  // as deep as a run
    if (options.json) {
        write_parse_json(parsed, std::cout);
        std::cout << '\n';
    } else if (parsed.ok()) {
        std::cout << "语法检查通过：共 " << parsed.statements->size() << " 条顶层语句。\n";
    } else {
        print_diagnostics(parsed.errors);
    }
    exit_now(parsed.ok() ? EXIT_CLEAN : EXIT_DIAGNOSTICS);
}

int run_cli(const std::vector<std::string>& args) {
    if (args.empty()) return usage_error("缺少命令");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << HELP;
        return EXIT_CLEAN;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        std::cout << VOK_VERSION << '\n';
        return EXIT_CLEAN;
    }
    if (args[0] != "run" && args[0] != "parse")
        return usage_error("不认识的命令 '" + args[0] + "'");
    Options options;
    options.command = args[0];
    if (auto problem = read_options(args, options)) return usage_error(*problem);
    std::string error;
    auto source = read_program(options.file, error);
    if (!source) {
        std::cerr << "vok: " << error << '\n';
        return EXIT_USAGE;
    }
    return options.command == "run" ? run_command(options, *source)
                                    : parse_command(options, *source);
}

}  // namespace

int main(int argc, char** argv) {
    exit_now(run_cli(std::vector<std::string>(argv + 1, argv + argc)));
}
