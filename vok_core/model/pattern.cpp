#include "model/pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace vok {

namespace {
struct MatchDataDeleter {
    void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};

pcre2_match_data* thread_match_data() {
    thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create(Match::MAX_GROUPS, nullptr));
    return data.get();
}
}  // namespace

pcre2_real_code_8* Regex::compile(std::string_view pattern, std::uint32_t options, bool& jitted) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options, &error, &offset, nullptr);
    if (!code) {
        // A pattern is a constant of the core: failing to compile is a programming error.
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        std::fprintf(stderr, "vok: bad pattern %.*s: %s\n", static_cast<int>(pattern.size()),
                     pattern.data(), reinterpret_cast<char*>(message));
        std::abort();
    }
    // Without the JIT (a platform it does not know, no executable memory) the interpreter runs.
    jitted = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    return code;
}

Regex::Regex(std::string_view pattern, std::uint32_t flags)
    // Subjects are mended to valid UTF-8 before any pattern sees them, so the per-match
    // validity check is skipped.
    : pattern_(pattern),
      options_(PCRE2_UTF | PCRE2_UCP | PCRE2_NO_UTF_CHECK |
               ((flags & ignore_case) ? PCRE2_CASELESS : 0)) {}

Regex::~Regex() {
    for (auto& c : codes_)
        pcre2_code_free(c.load());
}

pcre2_real_code_8* Regex::code(bool anchored) const {
    std::atomic<pcre2_real_code_8*>& slot = codes_[anchored ? 1 : 0];
    if (pcre2_real_code_8* ready = slot.load(std::memory_order_acquire)) return ready;
    bool jitted = false;
    pcre2_real_code_8* made = compile(pattern_, options_ | (anchored ? PCRE2_ANCHORED : 0), jitted);
    std::uint32_t count = 0;
    pcre2_pattern_info(made, PCRE2_INFO_CAPTURECOUNT, &count);
    if (count + 1 > Match::MAX_GROUPS) std::abort();  // a pattern of the core: a programming error
    groups_.store(static_cast<int>(count) + 1, std::memory_order_relaxed);
    pcre2_real_code_8* expected = nullptr;
    if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        // Until this is seen, matching goes through the general entry, which runs JIT code too.
        if (jitted) jitted_[anchored ? 1 : 0].store(true, std::memory_order_relaxed);
        return made;
    }
    pcre2_code_free(made);  // another thread compiled it first
    return expected;
}

bool Regex::run(std::string_view subject, bool anchored, Match* m) const {
    pcre2_match_data* data = thread_match_data();
    pcre2_real_code_8* ready = code(anchored);
    const auto text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // Subjects are valid UTF-8 (see the constructor), which the JIT's entry relies on.
    const int rc =
        jitted_[anchored ? 1 : 0].load(std::memory_order_relaxed)
            ? pcre2_jit_match(ready, text, subject.size(), 0, 0, data, nullptr)
            : pcre2_match(ready, text, subject.size(), 0, PCRE2_NO_UTF_CHECK, data, nullptr);
    if (rc < 0) return false;
    if (!m) return true;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const int groups = groups_.load(std::memory_order_relaxed);
    for (int i = 0; i < groups; ++i) {
        const PCRE2_SIZE start = ovector[2 * i];
        const PCRE2_SIZE stop = ovector[2 * i + 1];
        m->set_[i] = i < rc && start != PCRE2_UNSET;
        m->groups_[i] = m->set_[i] ? subject.substr(start, stop - start) : std::string_view();
    }
    for (int i = groups; i < Match::MAX_GROUPS; ++i) {
        m->set_[i] = false;
        m->groups_[i] = {};
    }
    m->end_ = ovector[1];
    return true;
}

bool Regex::match(std::string_view subject, Match& m) const {
    return run(subject, true, &m);
}
bool Regex::match(std::string_view subject) const {
    return run(subject, true, nullptr);
}
bool Regex::search(std::string_view subject, Match& m) const {
    return run(subject, false, &m);
}
bool Regex::search(std::string_view subject) const {
    return run(subject, false, nullptr);
}

}  // namespace vok
