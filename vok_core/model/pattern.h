// Compiled statement patterns.
//
// A thin wrapper over PCRE2 in UTF mode with Unicode properties, so `\d` and `\s` accept any
// Unicode digit and white space. Patterns are compiled once (and JIT-compiled where the
// platform allows) and may be shared by threads; each thread keeps its own match buffer, so a
// match allocates nothing.
//
// Every match runs under limits that grow with the subject's length (see pattern.cpp): the
// core's patterns are written to cost linear time, and one that still backtracks out of
// bounds on some text throws PatternTooComplex rather than answering "no match" — a wrong
// answer that would send the line to the wrong form and the wrong diagnostic.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace vok {

class Match;

// The steps one match may take: `at_least`, plus `per_byte` for each byte of its subject. The
// same for every thread; tests lower them to reach the limits with short texts.
struct StepLimits {
    std::uint64_t at_least;
    std::uint64_t per_byte;
};
StepLimits _step_limits();
void _set_step_limits(StepLimits limits);

// What `(.+?)` captures where white space and then a mark that is not white space follow it,
// as in `(.+?)\s*=`, found in linear time. The lazy group tries every end inside a run of white
// space and scans the rest of the run from each; its first success cannot end inside such a
// run (but after its first character), since ending at the run's start succeeds as well. This
// group never ends there, so each run is scanned once; like the lazy group it tries its shorter
// ends first (`??`). Follow it with `\s*+`. (The literal is split after the two question marks,
// which with the parenthesis would read as a trigraph to compilers that still warn of them.)
#define VOK_SHORTEST_HEAD "(.(?:.*?(?<!\\s))??" ")"

// A match gave up at one of its limits. The parser turns it into the diagnostic of the line,
// the evaluator into the error of the statement; it never crosses the core's public face.
// Anywhere else it ends the run as an unexpected failure, with the catalogue's words.
class PatternTooComplex : public std::runtime_error {
  public:
    PatternTooComplex();
};

class Regex {
  public:
    enum Flags : std::uint32_t { none = 0, ignore_case = 1 };

    explicit Regex(std::string_view pattern, std::uint32_t flags = none);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Matches at the start of `subject` (as Python's re.match does); fills `m` on success.
    // Each of these throws PatternTooComplex when the match hits its limits.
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
