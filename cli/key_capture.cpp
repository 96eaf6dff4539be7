/*
 * Reads keys from the terminal on a background thread and turns their bytes into key text. start()
 * switches the terminal mode and launches read_loop, which passes pending bytes through decode and
 * appends each result to `keys_` under the mutex; take() empties that text. stop() ends the thread
 * before putting the saved mode back.
 */
#include "key_capture.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "output_keeper.h"

namespace vok::cli {

struct KeyCapture::Saved {
    termios mode;
};

namespace {

// Escape sequences of the keys a terminal sends as several bytes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> SEQUENCES = {{
    {"\x1b[A", "[Up]"},
    {"\x1b[B", "[Down]"},
    {"\x1b[C", "[Right]"},
    {"\x1b[D", "[Left]"},
    {"\x1bOA", "[Up]"},
    {"\x1bOB", "[Down]"},
    {"\x1bOC", "[Right]"},
    {"\x1bOD", "[Left]"},
    {"\x1b[H", "[Home]"},
    {"\x1b[F", "[End]"},
    {"\x1b[3~", "[Delete]"},
    {"\x1b[2~", "[Insert]"},
    {"\x1b[5~", "[Prior]"},
    {"\x1b[6~", "[Next]"},
    {"\x1bOP", "[F1]"},
    {"\x1bOQ", "[F2]"},
}};

std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A byte that starts no UTF-8 character counts as one, so decoding still moves forward.
    return 1;
}

std::string control_key(unsigned char c) {
    switch (c) {
        case '\r':
        case '\n':
            return "[Return]";
        case '\t':
            return "[Tab]";
        case 0x7f:
        case 0x08:
            return "[BackSpace]";
        default:
            return {};  // other control characters have no key of their own
    }
}

}  // namespace

std::string KeyCapture::decode(std::string_view bytes, std::size_t& used, bool more_may_follow) {
    used = 0;
    if (bytes.empty()) return {};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead == 0x1b) {
        for (const auto& [sequence, key] : SEQUENCES) {
            if (bytes.starts_with(sequence)) {
                used = sequence.size();
                return std::string(key);
            }
            // While more may follow, ESC [ could still become ESC [ A, so `used` stays 0. After a
            // pause the same bytes give [Escape], and the [ is then decoded as an ordinary
            // character.
            if (more_may_follow && sequence.starts_with(bytes)) return {};  // wait for the rest
        }
        used = 1;
        return "[Escape]";
    }
    if (lead < 0x20 || lead == 0x7f) {
        used = 1;
        return control_key(lead);
    }
    const std::size_t length = utf8_length(lead);
    if (bytes.size() < length) {
        if (more_may_follow) return {};
        // A character cut short by a pause is dropped, or its bytes would stay in front and block
        // later keys.
        used = bytes.size();
        return {};
    }
    used = length;
    return std::string(bytes.substr(0, length));
}

KeyCapture::~KeyCapture() {
    stop();
}

void KeyCapture::start() {
    if (running_ || !isatty(STDIN_FILENO)) return;
    saved_ = std::make_shared<Saved>();
    if (tcgetattr(STDIN_FILENO, &saved_->mode) == 0) {
        termios raw = saved_->mode;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // ISIG stays: Ctrl+C still stops
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        terminal_changed_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
        if (terminal_changed_) restore_terminal_on_forced_end(&saved_->mode);
    }
    // Set before the thread starts, or read_loop could see false and end at once.
    running_ = true;
    reader_ = std::thread([this] { read_loop(); });
}

void KeyCapture::stop() {
    // The exchange makes a second call do nothing, so the destructor may follow an explicit stop.
    if (!running_.exchange(false)) return;
    if (reader_.joinable()) reader_.join();
    if (terminal_changed_) {
        restore_terminal_on_forced_end(nullptr);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_->mode);
    }
    terminal_changed_ = false;
}

std::string KeyCapture::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(keys_, {});
}

void KeyCapture::read_loop() {
    std::string pending;
    while (running_) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        // The 30 ms limit lets the loop notice stop() without a key press, and a timeout tells
        // decode not to wait for more bytes.
        const bool ready = poll(&fd, 1, 30) > 0 && (fd.revents & POLLIN);
        if (ready) {
            char buffer[64];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            // `running_` stays true here, so stop() still joins the thread and restores the
            // terminal.
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        // A lone Escape is told from the start of a sequence by the pause after it.
        while (!pending.empty()) {
            std::size_t used = 0;
            std::string key = decode(pending, used, ready);
            if (used == 0) break;
            pending.erase(0, used);
            std::lock_guard lock(mutex_);
            keys_ += key;
        }
    }
}

void KeyCapture::add_callbacks(HostCallbacks& callbacks) {
    // The callbacks hold a bare pointer to this capture, so it must outlive their use.
    callbacks.key_start = [this] { start(); };
    callbacks.key_stop = [this] { stop(); };
    callbacks.key_read = [this] { return take(); };
}

}  // namespace vok::cli
