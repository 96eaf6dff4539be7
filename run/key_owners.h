// How a run's worker switches keyboard capture on and off and reads the keys.
#pragma once

#include <cstdint>
#include <string>

namespace vok::run {

// Keyboard capture as the sessions want it: on while any session has it on, so one run ending
// does not switch it off for a handler that still reads keys. Any thread.
class KeyOwners {
  public:
    virtual ~KeyOwners() = default;
    virtual void start(std::uint64_t owner) = 0;
    virtual void stop(std::uint64_t owner) = 0;
    virtual std::string read() = 0;
};

}  // namespace vok::run
