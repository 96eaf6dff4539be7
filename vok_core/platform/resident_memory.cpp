#include "platform/resident_memory.h"

#ifdef _WIN32
#define PSAPI_VERSION 2  // GetProcessMemoryInfo from kernel32, without linking psapi
#include <windows.h>
// psapi.h needs the types windows.h declares.
#include <psapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace vok::platform {

#ifdef _WIN32

std::optional<std::size_t> resident_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return std::nullopt;
    return counters.WorkingSetSize;
}

#else

// The second number of /proc/self/statm is the resident size in pages; one read of a few bytes.
std::optional<std::size_t> resident_bytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    buffer[n] = '\0';
    char* end = nullptr;
    std::strtoull(buffer, &end, 10);                                // total size
    const unsigned long long pages = std::strtoull(end, &end, 10);  // resident
    static const long page = ::sysconf(_SC_PAGESIZE);
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(page > 0 ? page : 4096);
}

#endif

}  // namespace vok::platform
