// Lines of every form stretched by long runs of blanks where their patterns scan: each reads
// and runs as its short version does, in time linear in its length; and a pattern that gives
// up at its limits gives the line's own diagnostic, never another one.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/eval.h"
#include "model/messages.h"
#include "model/pattern.h"
#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

// The program with `{B}` replaced by `blanks` spaces.
std::string stretched(std::string_view program, std::size_t blanks) {
    std::string out = "/being/\n";
    const std::size_t at = program.find("{B}");
    out += program.substr(0, at);
    out += std::string(blanks, ' ');
    out += program.substr(at + 3);
    return out;
}

// Output and diagnostics, each run of blanks as one blank: the long line and the short one
// show the same text but for the blanks they quote.
std::string squeezed(const RunResults& r) {
    const std::string both = shown(r.output) + " / " + errors_of(r);
    std::string out;
    for (char c : both)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

// Each of these once backtracked for seconds to minutes at a few ten thousand blanks.
constexpr std::string_view STRETCHED_FORMS[] = {
    "s = \"ab\"\nprint(/str/s/about/{B}b)",
    "s = \"a)b\"\nprint(/str/s/about/){B}b)",
    "s = \"ab\"\nprint(/str/s/about/{B}b",
    "s = \"ab\"\nprint(/str/s/about/ {B})",
    "if \"{B}b\" = 1:\n    print(\"y\")",
    "a = 1\nif a{B}b = 1:\n    print(\"y\")",
    "a = 1\nif a{B}= 1:\n    print(\"y\")",
    "a = \"x\"\nif a{B}!= \"y\":\n    print(\"y\")",
    "b = \"z\"\na = \"x{B}y\" + b\nprint(a)",
    "b = 1\na = b{B}+ 2\nprint(a)",
    "b = 1\na = b{B}c - 2\nprint(a)",
    "if{B}a = 1 x",
    "if {B}:\n    print(\"y\")",
    "a = 1\nfor{B}a = 0 x",
    "for(3){B}x",
    "for(2){B}:\n    print(\"y\")",
    "按钮 b \"t\" x=1 y=2{B}x",
    "按钮 b \"t\" x=1 y=2 c=3{B}:",
};

TEST(Limits, LongLinesReadAsShortOnes) {
    for (std::string_view form : STRETCHED_FORMS) {
        SCOPED_TRACE(form);
        const RunResults short_one = run_vok(stretched(form, 1));
        const RunResults long_one = run_vok(stretched(form, 300'000));
        EXPECT_EQ(squeezed(long_one), squeezed(short_one));
    }
}

// Sets the step limits for one test and puts PCRE2's usual ones back after it.
class LowStepLimits {
  public:
    explicit LowStepLimits(StepLimits low) : saved_(_step_limits()) { _set_step_limits(low); }
    ~LowStepLimits() { _set_step_limits(saved_); }

  private:
    StepLimits saved_;
};

TEST(Limits, AMatchOverItsLimitsIsTheLinesDiagnostic) {
    const std::string blanks(5'000, ' ');
    {
        const LowStepLimits low({1'000, 0});
        const ParseResult parsed =
            parse("/being/\ns = \"ab\"\nprint(/str/s/about/" + blanks + "b)");
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_EQ(parsed.errors[0].line, 3);
        EXPECT_EQ(parsed.errors[0].message, msg::LINE_TOO_COMPLEX);

        // The sum line parses; splitting it, on its first run, is what gives up.
        const std::string sum_program = "/being/\nb = 1\na = b" + blanks + "c + 2";
        ASSERT_TRUE(parse(sum_program).ok());
        const RunResults sum = run_vok(sum_program);
        ASSERT_EQ(sum.errors.size(), 1u);
        EXPECT_EQ(sum.errors[0].line, 3);
        EXPECT_EQ(sum.errors[0].message, msg::LINE_TOO_COMPLEX);

        Dict env;
        env.set("a", Value(1));
        const EvalResult condition = eval_expr("a" + blanks + "b = 1", env);
        EXPECT_EQ(condition.error, std::string(msg::LINE_TOO_COMPLEX));
    }
    // With the usual limits the same texts read as always.
    EXPECT_TRUE(parse("/being/\ns = \"ab\"\nprint(/str/s/about/" + blanks + "b)").ok());
}

}  // namespace
}  // namespace vok
