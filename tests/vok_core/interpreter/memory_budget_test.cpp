// Programs that grow without end meet the run's memory budget: each ends with one diagnostic
// that names what grew, never an abort; and lists that hold themselves are given back while
// the run goes on.
#include <gtest/gtest.h>

#include <string>

#include "model/messages.h"
#include "run_helpers.h"
#include "vok/printing.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

constexpr std::size_t BUDGET = std::size_t{16} << 20;

RunResults run_with_budget(const std::string& body, std::size_t budget = BUDGET) {
    RunControl control;
    control.memory_budget = budget;
    return run_vok("/being/\n" + body, nullptr, control);
}

// A loop of a hundred million passes: far more than any budget here allows.
std::string endless(const std::string& statement) {
    return "for(10000):\n    for(10000):\n        " + statement + "\n";
}

struct Hostile {
    const char* name;
    std::string body;
    Growth grew;
};

class MemoryBudget : public ::testing::TestWithParam<Hostile> {};

TEST_P(MemoryBudget, EndsWithOneDiagnosticNamingWhatGrew) {
    const RunResults r = run_with_budget(GetParam().body);
    ASSERT_EQ(r.errors.size(), 1u) << errors_of(r);
    EXPECT_EQ(r.errors[0].line, -1);
    EXPECT_EQ(r.errors[0].message, msg::out_of_memory(GetParam().grew, BUDGET));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, MemoryBudget,
    ::testing::Values(
        Hostile{"TextThatDoubles", "s = \"x\"\nfor(60):\n    s = s and s\n", Growth::text},
        Hostile{"CopiedTextThatDoubles", "s = \"x\"\nfor(60):\n    t = s\n    s = s and s\n",
                Growth::text},
        Hostile{"PrintedListThatDoubles", "L = [1]\nfor(40):\n    L = [L, L]\nprint(L)\n",
                Growth::list},
        Hostile{"ListOfListsThatGrows", "L = [1]\n" + endless("L = [L, 1]"), Growth::list},
        Hostile{"ListThatGrows", "L = []\n" + endless("/str/L/and/7"), Growth::list},
        Hostile{"Buttons", endless("/bot/b/txt/\"x\""), Growth::button},
        Hostile{"Popups", "import pop\n" + endless("{pop}<ti>Hi<ti>{pop}"), Growth::popup},
        Hostile{"Glides", "import sm\n/bot/play/txt/\"Play\"\n" + endless("/sm/play/x=0/y=0"),
                Growth::move},
        Hostile{"Output", endless("print(\"a line of output that is kept\")"), Growth::output}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryBudgetParse, AProgramTooLongForTheBudgetIsADiagnostic) {
    std::string lines = "/being/\n";
    for (int i = 0; i < 200'000; ++i)
        lines += "a = 1\n";
    RunControl control;
    control.memory_budget = std::size_t{16} << 20;
    const RunResults r = run_vok(lines, nullptr, control);
    ASSERT_EQ(r.errors.size(), 1u) << errors_of(r);
    EXPECT_EQ(r.errors[0].message, msg::out_of_memory(Growth::program, control.memory_budget));
}

TEST(MemoryBudgetParse, ABudgetMessageShowsItsSize) {
    EXPECT_EQ(msg::out_of_memory(Growth::list, std::size_t{1} << 30),
              "内存不足：列表太大，超过了这次运行可用的内存（1 GB）");
    EXPECT_EQ(msg::out_of_memory(Growth::button, std::size_t{512} << 20),
              "内存不足：按钮太多，超过了这次运行可用的内存（512 MB）");
    EXPECT_EQ(msg::out_of_memory(Growth::program, std::size_t{1} << 30),
              "内存不足：程序太长，读入它要用的内存超过了上限（1 GB）");
    EXPECT_EQ(msg::out_of_memory(Growth::output, 1000),
              "内存不足：输出太多，超过了这次运行可用的内存（1000 字节）");
}

// A host showing a variable has no run to charge: a list that holds one list a billion times
// prints only as far as anyone could read.
TEST(MemoryBudgetPrinting, APrintedFormOutsideARunIsCutShort) {
    Value list = Value::new_list({Value(1)});
    for (int i = 0; i < 30; ++i)
        list = Value::new_list({list, list});
    const std::string printed = printed_form(list);
    EXPECT_LT(printed.size(), std::size_t{17} << 20);
    EXPECT_NE(printed.find("…"), std::string::npos);
    EXPECT_TRUE(printed.starts_with(std::string(31, '[') + "1], [1]], [[1], [1]]]"))
        << printed.substr(0, 80);
}

// AddressSanitizer keeps freed memory in quarantine (256 MB by default), so the process grows
// whether or not the lists are freed: there the budget leaves room for it, and the plain build's
// run of these tests is what checks that cycles are freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t QUARANTINE_ROOM = std::size_t{512} << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t QUARANTINE_ROOM = std::size_t{512} << 20;
#else
constexpr std::size_t QUARANTINE_ROOM = 0;
#endif
#else
constexpr std::size_t QUARANTINE_ROOM = 0;
#endif

// A million lists that hold themselves, each dropped by the next pass, fit in a budget that
// a tenth of them would fill if they were kept.
TEST(ListCycles, SelfHoldingListsAreFreedDuringTheRun) {
    const RunResults r = run_with_budget(
        "for(1000):\n    for(1000):\n        C = [1]\n        /str/C/and/C\nprint(\"done\")\n",
        (std::size_t{16} << 20) + QUARANTINE_ROOM);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "done");
}

// Collections run many times in this loop; the cycles still held through K keep their items.
TEST(ListCycles, HeldCyclesKeepTheirItems) {
    const RunResults r = run_with_budget(
        "K = []\nfor(2):\n  for(10000):\n    C = [1]\n    /str/C/and/C\n    D = [2]\n"
        "    /str/D/and/D\n    /str/K/and/C\nE = [K]\n/str/K/and/E\n",
        BUDGET + QUARANTINE_ROOM);
    ASSERT_EQ(errors_of(r), "");
    const Value* k = r.env->find("K");
    ASSERT_TRUE(k && k->is_list());
    ASSERT_EQ(k->list().size(), 20001u);
    for (std::size_t i = 0; i < 20000; ++i) {
        const List& c = k->list()[i].list();
        ASSERT_EQ(c.size(), 2u) << i;
        EXPECT_TRUE(c[1].same_object(k->list()[i])) << i;
    }
    EXPECT_TRUE(k->list()[20000].list()[0].same_object(*k));
}

}  // namespace
}  // namespace vok
