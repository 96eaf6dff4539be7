#include "output_keeper.h"

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vok::cli {

namespace {

constexpr long TICK_NANOSECONDS = 100'000'000;
constexpr unsigned LAST_FLUSH_SECONDS = 1;  // how long a blocked last flush may hold the end
constexpr int INTERRUPT_STATUS = 130;       // what a shell reports for a process ended by Ctrl+C

sem_t wake;  // posted by the signal handlers
std::atomic<bool> keeper_running{false};
std::atomic<int> ending_signal{0};      // the signal the process ends by, once one came
std::atomic<int> first_write_error{0};  // errno of the first write to standard output that failed
std::atomic<const termios*> terminal_mode{nullptr};  // to put back before a forced end
static_assert(std::atomic<const termios*>::is_always_lock_free);

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers use these atomics");

void note_write_error(int error) {
    int none = 0;
    first_write_error.compare_exchange_strong(none, error != 0 ? error : EIO);
}

// With standard output's lock held.
void flush_locked() {
    if (fflush_unlocked(stdout) != 0) note_write_error(errno);
}

// The keeper's tick: a run thread that is writing (perhaps blocked on a full pipe) is left alone.
void flush_unless_busy() {
    if (ftrylockfile(stdout) != 0) return;
    flush_locked();
    funlockfile(stdout);
}

void restore_terminal() {
    if (const termios* mode = terminal_mode.load()) tcsetattr(STDIN_FILENO, TCSANOW, mode);
}

extern "C" void on_alarm(int) {
    restore_terminal();
    _exit(128 + ending_signal.load());
}

void note_end(int signal) {
    int none = 0;
    if (!ending_signal.compare_exchange_strong(none, signal)) return;
    alarm(LAST_FLUSH_SECONDS);
    sem_post(&wake);
}

extern "C" void on_end_signal(int signal) {
    note_end(signal);
}

[[noreturn]] void end_process(int signal) {
    restore_terminal();
    // The lock stays taken: a line printed after the last flush could cut a block in two.
    flockfile(stdout);
    flush_locked();
    if (signal == SIGINT) _exit(INTERRUPT_STATUS);
    // Ended by the signal itself, as the sender expects to see.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

timespec one_tick_from_now() {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += TICK_NANOSECONDS;
    if (until.tv_nsec >= 1'000'000'000) {
        until.tv_nsec -= 1'000'000'000;
        ++until.tv_sec;
    }
    return until;
}

extern "C" void* keep_output(void*) {
    while (true) {
        const timespec until = one_tick_from_now();
        sem_clockwait(&wake, CLOCK_MONOTONIC, &until);  // woken, timed out or interrupted alike
        if (const int signal = ending_signal.load()) end_process(signal);
        flush_unless_busy();
    }
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Ctrl+C stays with the run's thread, where it cuts a pending read short.
bool start_thread_without_interrupts() {
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    pthread_t thread;
    const bool started = pthread_create(&thread, nullptr, keep_output, nullptr) == 0;
    if (started) pthread_detach(thread);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

std::string reason(int error) {
    switch (error) {
        case ENOSPC:
            return "磁盘已满";
        case EDQUOT:
            return "超出了磁盘配额";
        case EFBIG:
            return "文件太大了";
        case EPIPE:
            return "接收输出的一方已经关闭";
        case EIO:
            return "输出设备出错";
        case EBADF:
            return "标准输出已经关闭";
        default:
            return std::strerror(error);
    }
}

void start_keeper() {
    if (sem_init(&wake, 0, 0) != 0) return;
    install(SIGALRM, on_alarm);
    if (!start_thread_without_interrupts()) return;
    keeper_running = true;
    install(SIGTERM, on_end_signal);
    install(SIGHUP, on_end_signal);
}

}  // namespace

void keep_output() {
    static pthread_once_t started = PTHREAD_ONCE_INIT;
    pthread_once(&started, start_keeper);
}

void restore_terminal_on_forced_end(const termios* mode) {
    if (mode) keep_output();
    terminal_mode = mode;
}

void end_after_flush_from_signal() {
    if (!keeper_running.load()) {
        restore_terminal();
        _exit(INTERRUPT_STATUS);
    }
    note_end(SIGINT);
}

void flush_output() {
    flockfile(stdout);
    flush_locked();
    funlockfile(stdout);
}

void write_line(std::string_view text, bool flush_now) {
    if (!flush_now) keep_output();  // before the line can wait in the buffer
    flockfile(stdout);
    const bool written = fwrite_unlocked(text.data(), 1, text.size(), stdout) == text.size() &&
                         fputc_unlocked('\n', stdout) != EOF;
    if (!written || ferror_unlocked(stdout)) note_write_error(errno);
    if (written && flush_now) flush_locked();
    funlockfile(stdout);
}

std::optional<std::string> output_failure() {
    flush_output();
    const int error = first_write_error.load();
    if (error == 0 && !ferror(stdout)) return std::nullopt;
    const std::string why = error != 0 ? "（" + reason(error) + "）" : "";
    return "程序的输出没能全部写出" + why + "，显示的内容不完整";
}

}  // namespace vok::cli
