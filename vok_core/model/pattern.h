// Compiled statement patterns.
//
// A thin wrapper over PCRE2 in UTF mode with Unicode properties, so `\d` and `\s` accept any
// Unicode digit and white space. Patterns are compiled once (and JIT-compiled where the
// platform allows) and may be shared by threads; each thread keeps its own match buffer, so a
// match allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace vok {

class Match;

class Regex {
  public:
    enum Flags : std::uint32_t { none = 0, ignore_case = 1 };

    explicit Regex(std::string_view pattern, std::uint32_t flags = none);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Matches at the start of `subject` (as Python's re.match does); fills `m` on success.
    bool match(std::string_view subject, Match& m) const;
    bool match(std::string_view subject) const;
    // Finds the first match anywhere.
    bool search(std::string_view subject, Match& m) const;
    bool search(std::string_view subject) const;

  private:
    bool run(std::string_view subject, bool anchored, Match* m) const;
    static pcre2_real_code_8* compile(std::string_view pattern, std::uint32_t options,
                                      bool& jitted);
    // The code for one way of matching, compiled when that way is first used.
    pcre2_real_code_8* code(bool anchored) const;

    std::string pattern_;
    std::uint32_t options_;
    // Unanchored (search) and anchored (match) code. JIT-compiled code runs only with the
    // options it was compiled with, so anchoring is decided at compile time; most patterns are
    // used one way only, so each is compiled on first use.
    mutable std::atomic<pcre2_real_code_8*> codes_[2] = {nullptr, nullptr};
    mutable std::atomic<int> groups_{0};  // the same for both ways
    // Whether each way's code was JIT-compiled: it then runs through the JIT's fast entry.
    mutable std::atomic<bool> jitted_[2] = {false, false};
};

// The groups of the last match; views into the subject, which must outlive the Match.
class Match {
  public:
    static constexpr int MAX_GROUPS = 10;
    // Group `i` (0 is the whole match); empty when the group did not take part.
    std::string_view operator[](int i) const { return groups_[i]; }
    bool matched(int i) const { return set_[i]; }
    std::size_t end() const { return end_; }

  private:
    friend class Regex;
    std::string_view groups_[MAX_GROUPS];
    bool set_[MAX_GROUPS] = {};
    std::size_t end_ = 0;
};

}  // namespace vok
