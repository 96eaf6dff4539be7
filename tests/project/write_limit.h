// Makes every write of this process that would grow a file past a few bytes fail, as on a full
// disk; a file's old contents must survive a save that cannot complete. Unix only.
#pragma once

#include <sys/resource.h>
#include <csignal>

namespace vok::testing {

class WriteLimit {
  public:
    explicit WriteLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Past the limit a write fails with EFBIG instead of the signal ending the process.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

  private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace vok::testing
