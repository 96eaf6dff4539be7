// Ordering and equality of whole numbers of any size, as programs compare them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

const std::string TEN_TO_400 = "1" + std::string(400, '0');

// Numbers on both sides of the double range and of 64 bits, made the ways programs make them:
// a long literal, a sum doubled until no double holds it, fraction literals and texts.
const std::string NUMBERS =
    "less = big - 1\n"
    "copy = big + 0\n"
    "neg = 0 - big\n"
    "twice = 1\n"
    "for(1500):\n"
    "    twice = twice + twice\n"
    "exact = 1267650600228229401496703205377\n"   // 2**100 + 1: past 64 bits, within doubles
    "near = 1267650600228229401496703205376.0\n"  // 2**100
    "edge = 9007199254740993\n"                   // 2**53 + 1: no double holds it
    "edge_w = 9007199254740992\n"
    "edge_f = 9007199254740992.0\n"
    "inf = 1.0e400\n"
    "nan = inf - inf\n"
    "five = \"5\"\n";

std::string prelude() {
    return "/being/\nimport vok-if\nbig = " + TEN_TO_400 + "\ntyped = \"" + TEN_TO_400 + "\"\n" +
           NUMBERS;
}

struct CompareCase {
    std::string condition;
    bool holds;
};

// The condition alone is decided in place where it can be; joined by `and` it is evaluated.
// Both must give the same, exact answer.
void check(const std::vector<CompareCase>& cases) {
    for (const auto& c : cases) {
        for (const std::string& condition : {c.condition, c.condition + " and 1=1"}) {
            SCOPED_TRACE(condition);
            const RunResults r = run_vok(prelude() + "if " + condition +
                                         ":\n    print(\"yes\")\nelse:\n    print(\"no\")");
            EXPECT_EQ(errors_of(r), "");
            EXPECT_EQ(shown(r.output), c.holds ? "yes" : "no");
        }
    }
}

TEST(RunCompare, BigWithBig) {
    check({{"big > less", true},
           {"big < less", false},
           {"big >= copy", true},
           {"big <= copy", true},
           {"big = copy", true},
           {"big = less", false},
           {"big != less", true},
           {"less <= big", true},
           {"less >= big", false},
           {"twice > big", true},
           {"neg < big", true},
           {"neg > less", false}});
}

TEST(RunCompare, BigWithSmall) {
    check({{"twice > 1", true},
           {"big > 1", true},
           {"big < 1", false},
           {"big >= 1", true},
           {"big <= 1", false},
           {"big = 1", false},
           {"neg < -5", true},
           {"neg >= -5", false},
           {"edge < big", true},
           {"edge > " + TEN_TO_400, false}});
}

TEST(RunCompare, BigWithFraction) {
    check({{"big > 1.5", true},
           {"big < 1.5e300", false},
           {"big >= 1.5e300", true},
           {"neg < -1.5e300", true},
           {"big = 1.5", false},
           {"exact > near", true},
           {"exact >= near", true},
           {"exact <= near", false},
           {"exact = near", false}});
}

// A number typed as text, as input gives it, is read exactly when it is digits alone.
TEST(RunCompare, BigWithText) {
    check({{"big = typed", true},
           {"typed = big", true},
           {"typed >= big", true},
           {"typed > less", true},
           {"typed < twice", true},
           {"big > five", true},
           {"five < big", true},
           {"big = five", false}});
}

// A whole number is finite however large: infinity lies beyond it, and NaN orders with nothing.
TEST(RunCompare, BigWithInfinityAndNan) {
    check({{"big < inf", true},
           {"big >= inf", false},
           {"twice <= inf", true},
           {"neg > inf", false},
           {"big = inf", false},
           {"big > nan", false},
           {"big < nan", false},
           {"big >= nan", false},
           {"big = nan", false},
           {"big != nan", true}});
}

// Whole numbers that fit 64 bits but no double still compare exactly.
TEST(RunCompare, SmallBeyondDoublePrecision) {
    check({{"edge > edge_w", true},
           {"edge <= edge_w", false},
           {"edge > edge_f", true},
           {"edge = edge_f", false},
           {"edge_w = edge_f", true},
           {"edge_w >= edge_f", true},
           {"edge_w < edge_f", false}});
}

}  // namespace
}  // namespace vok
