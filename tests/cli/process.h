// A `vok` process the test talks to while it runs: its standard output and error come through
// pipes, so a test can wait for a line to appear before it sends a signal, however slowly the
// machine goes, instead of guessing a delay.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace vok::testing_helpers {

class Process {
  public:
    using Clock = std::chrono::steady_clock;

    struct Ended {
        std::string out, err;
        int status = -1;  // the exit status, or -1 when ended by a signal
        int signal = 0;   // the signal that ended it, or 0
    };

    // Starts `args` in the folder `cwd` with an empty standard input.
    Process(const std::vector<std::string>& args, const std::string& cwd) {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, STDIN_FILENO);
            if (chdir(cwd.c_str()) != 0) _exit(127);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }

    ~Process() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Reads until standard output holds `marker`; false when it did not come within `limit`.
    bool wait_for(const std::string& marker, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (ended_.out.find(marker) == std::string::npos)
            if (!read_some(until)) return false;
        return true;
    }

    void signal(int number) const { kill(pid_, number); }

    // Reads both pipes to their end and reaps the process; kills it when `limit` runs out first.
    Ended finish(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (read_some(until)) {
        }
        if (out_ >= 0 || err_ >= 0) kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        if (WIFEXITED(status)) ended_.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) ended_.signal = WTERMSIG(status);
        return ended_;
    }

    const std::string& out_so_far() const { return ended_.out; }

  private:
    // Reads what one of the pipes has; false when both ended or the time ran out.
    bool read_some(Clock::time_point until) {
        if (out_ < 0 && err_ < 0) return false;
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
        drain(fds[0], out_, ended_.out);
        drain(fds[1], err_, ended_.err);
        return true;
    }

    static void drain(const pollfd& polled, int& fd, std::string& into) {
        if (fd < 0 || polled.revents == 0) return;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return;
        }
        close(fd);
        fd = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
    Ended ended_;
};

}  // namespace vok::testing_helpers
