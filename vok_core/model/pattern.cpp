#include "model/pattern.h"

#include "model/messages.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace vok {

namespace {

// The limits of one match. The core's patterns cost a few steps per byte of the subject, so a
// match may take PCRE2's own default number of steps plus a hundred per byte: every line PCRE2
// matched before still matches, a line of ten million characters still matches, and a pattern
// that backtracks without bound on some text stops after time linear in its length.
std::atomic<std::uint64_t> steps_at_least{10'000'000};
std::atomic<std::uint64_t> steps_per_byte{100};
// The interpreter's backtracking memory, where the JIT is not available.
constexpr std::uint32_t HEAP_LIMIT_KIB = 256 * 1024;
// The JIT's stack (the default is 32 KiB of the machine stack). Reserved once per thread and
// given memory as it is used.
constexpr std::size_t JIT_STACK_START = 32 * 1024;
constexpr std::size_t JIT_STACK_MAX = 8 * 1024 * 1024;

struct MatchDataDeleter {
    void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};
struct JitStackDeleter {
    void operator()(pcre2_jit_stack* s) const { pcre2_jit_stack_free(s); }
};

pcre2_match_data* thread_match_data() {
    thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create(Match::MAX_GROUPS, nullptr));
    return data.get();
}

pcre2_match_context* make_match_context(pcre2_jit_stack* stack) {
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    if (!context) throw std::bad_alloc();
    pcre2_set_heap_limit(context, HEAP_LIMIT_KIB);
    // Without a stack of its own the JIT keeps to its default one.
    if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
    return context;
}

// This thread's match context, its limits set for a subject of `size` bytes.
pcre2_match_context* thread_match_context(std::size_t size) {
    thread_local std::unique_ptr<pcre2_jit_stack, JitStackDeleter> stack(
        pcre2_jit_stack_create(JIT_STACK_START, JIT_STACK_MAX, nullptr));
    thread_local std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(
        make_match_context(stack.get()));
    const std::uint64_t steps = steps_at_least.load(std::memory_order_relaxed) +
                                steps_per_byte.load(std::memory_order_relaxed) * size;
    const auto limit = static_cast<std::uint32_t>(std::min<std::uint64_t>(steps, UINT32_MAX));
    pcre2_set_match_limit(context.get(), limit);
    pcre2_set_depth_limit(context.get(), limit);
    return context.get();
}

}  // namespace

StepLimits _step_limits() {
    return {steps_at_least.load(), steps_per_byte.load()};
}

void _set_step_limits(StepLimits limits) {
    steps_at_least = limits.at_least;
    steps_per_byte = limits.per_byte;
}

PatternTooComplex::PatternTooComplex() : std::runtime_error(std::string(msg::LINE_TOO_COMPLEX)) {}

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
    pcre2_match_context* context = thread_match_context(subject.size());
    pcre2_real_code_8* ready = code(anchored);
    const auto text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // Subjects are valid UTF-8 (see the constructor), which the JIT's entry relies on.
    const int rc =
        jitted_[anchored ? 1 : 0].load(std::memory_order_relaxed)
            ? pcre2_jit_match(ready, text, subject.size(), 0, 0, data, context)
            : pcre2_match(ready, text, subject.size(), 0, PCRE2_NO_UTF_CHECK, data, context);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    // Every other failure is a limit (steps, depth, heap, the JIT's stack): not an answer.
    if (rc < 0) throw PatternTooComplex();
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
