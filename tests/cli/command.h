// Running a shell command and keeping what it printed, for the console host's tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vok::testing_helpers {

struct Command {
    std::string out;
    int status = -1;  // the exit status, or -1 when the command did not exit normally
};

inline Command run_command(const std::string& command) {
    Command result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vok::testing_helpers
