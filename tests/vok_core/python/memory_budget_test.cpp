// What a library adds to the program's objects through its views counts against the run's
// memory budget: growing without end ends the run with the memory diagnostic that names what
// grew, whether or not the library catches the MemoryError; growing a little changes nothing.
#include <ostream>

#include "library_fixture.h"

namespace vok::testing {
namespace {

constexpr std::size_t BUDGET = std::size_t{8} << 20;

// Each `grow …` line grows one thing far past the budget, or a little for `grow a little`.
const std::string LIBRARY = R"(MANY = 4000000
def parse_line(text, line, sm_imported):
    if text.startswith('grow '):
        return {'what': text[5:]}, None
    return None, None
def grow(what, env, registry, moves, output):
    items = env['L']
    if what == 'list':
        for i in range(MANY):
            items.append(i)
    if what == 'list by insert':
        for i in range(MANY):
            items.insert(len(items), 'item')
    if what == 'list by slice':
        for i in range(MANY):
            items[len(items):] = [i, i]
    if what == 'buttons':
        for i in range(MANY):
            registry.append({'name': 'b%d' % i, 'x': 0, 'y': 0})
    if what == 'moves':
        for i in range(MANY):
            moves.append({'name': 'b', 'x': i, 'y': 0})
    if what == 'output':
        for i in range(MANY):
            output.append(('a line of output that is kept', 32))
    if what == 'text':
        env['s'] = 'x'
        for i in range(40):
            env['s'] = env['s'] * 2
def execute(stmt, env, registry, moves, output):
    what = stmt.what
    if what.startswith('caught '):
        try:
            grow(what[7:], env, registry, moves, output)
        except MemoryError:
            return None
        return 'never ran out'
    if what.startswith('stubborn '):
        failed = 0
        for i in range(MANY):
            try:
                grow(what[9:], env, registry, moves, output)
            except MemoryError:
                failed += 1
                if failed == 1:  # what grows again from here on stays
                    env['L'].clear()
                    output.clear()
                if failed == 1000:
                    return 'gave up'
        return 'never ran out'
    if what == 'a little':
        for i in range(1000):
            env['L'].append(i)
        env['L'][0:0] = ['first']
        output.append(('from Python', None))
        env['s'] = 'kept'
        stmt.note = 'noted'
        return None
    grow(what, env, registry, moves, output)
    return 'never ran out'
)";

struct Growing {
    const char* name;
    std::string line;
    std::string grew;  // as the diagnostic names it
};

void PrintTo(const Growing& growing, std::ostream* out) {
    *out << growing.line;
}

class Grower : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        write_library(name_, LIBRARY);
    }

    RunResults run(const std::string& line) const {
        RunControl control;
        control.memory_budget = BUDGET;
        return run_vok("/being/\nimport " + name_ + "\nL = []\n" + line + "\nafter = 1", nullptr,
                       control);
    }

    const std::string name_ = unique_name("grower");
};

class ViewsUnderBudget : public Grower, public ::testing::WithParamInterface<Growing> {};

TEST_P(ViewsUnderBudget, EndTheRunWithTheMemoryDiagnostic) {
    const RunResults r = run(GetParam().line);
    ASSERT_EQ(r.errors.size(), 1u) << errors_of(r);
    EXPECT_EQ(r.errors[0].line, -1);
    EXPECT_EQ(r.errors[0].message,
              "内存不足：" + GetParam().grew + "，超过了这次运行可用的内存（8 MB）");
    EXPECT_FALSE(r.env->find("after")) << "the run went on";
}

// A library that catches the MemoryError, lets go of what it added and tries again gets one
// each time: nothing it adds after running out stays.
TEST_F(Grower, AfterTheMemoryErrorNothingGrowsAnyMore) {
    for (const char* line : {"grow stubborn list", "grow stubborn output"}) {
        SCOPED_TRACE(line);
        const RunResults r = run(line);
        EXPECT_EQ(r.errors.size(), 1u) << errors_of(r);
        EXPECT_TRUE(r.output.empty()) << r.output.size();
        const Value* list = r.env->find("L");
        ASSERT_TRUE(list && list->is_list());
        EXPECT_TRUE(list->list().empty()) << list->list().size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, ViewsUnderBudget,
    ::testing::Values(Growing{"AppendToAList", "grow list", "列表太大"},
                      Growing{"InsertIntoAList", "grow list by insert", "列表太大"},
                      Growing{"AssignToASlice", "grow list by slice", "列表太大"},
                      Growing{"AppendToTheOutput", "grow output", "输出太多"},
                      Growing{"AddButtons", "grow buttons", "按钮太多"},
                      Growing{"AddMoves", "grow moves", "滑动太多"},
                      Growing{"DoubleATextInTheEnvironment", "grow text", "文字太长"},
                      Growing{"CatchTheMemoryError", "grow caught list", "列表太大"},
                      Growing{"CatchTheMemoryErrorOfTheOutput", "grow caught output", "输出太多"},
                      Growing{"KeepTryingAfterTheMemoryError", "grow stubborn list", "列表太大"},
                      Growing{"KeepTryingOnTheOutput", "grow stubborn output", "输出太多"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grower, GrowingWithinTheBudgetChangesNothing) {
    const RunResults r = run("grow a little\nprint(s)");
    EXPECT_TRUE(r.env->find("after"));
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "from Python | kept");
    const Value* list = r.env->find("L");
    ASSERT_TRUE(list && list->is_list());
    ASSERT_EQ(list->list().size(), 1001u);
    EXPECT_EQ(list->list()[0].text(), "first");
    EXPECT_EQ(list->list()[1000].as_small(), 999);
}

}  // namespace
}  // namespace vok::testing
