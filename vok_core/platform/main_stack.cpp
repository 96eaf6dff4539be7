#include "platform/main_stack.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vok::platform {

#if VOK_MAIN_STACK_GROWS

namespace {

// What lies above the caller's frame: the program's arguments and environment, which the kernel
// keeps within 6 MiB, and the frames that led to the caller.
constexpr rlim_t ABOVE_THE_CALLER = rlim_t{8} << 20;

// Whether the main thread's stack may grow `bytes` below its top.
bool let_main_stack_grow(std::size_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return false;
    const rlim_t wanted = static_cast<rlim_t>(bytes) + ABOVE_THE_CALLER;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) return false;
    limit.rlim_cur = wanted;
    return setrlimit(RLIMIT_STACK, &limit) == 0;
}

}  // namespace

std::optional<StackBounds> roomy_main_stack(std::uintptr_t top, std::size_t bytes) {
    if (getpid() != gettid() || top < bytes || !let_main_stack_grow(bytes)) return std::nullopt;
    return StackBounds{top - bytes, top};
}

#else

std::optional<StackBounds> roomy_main_stack(std::uintptr_t, std::size_t) {
    return std::nullopt;
}

#endif

}  // namespace vok::platform
