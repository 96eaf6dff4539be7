// A library named `move` takes over every move statement of the process once it is loaded.
// (No other test of this program may move objects: the hook would catch their moves too.)
#include "library_fixture.h"

namespace vok::testing {
namespace {

using MoveHook = LibraryTest;

TEST_F(MoveHook, StaysOnForLaterProgramsWithoutTheImport) {
    // The hook shows its possible answers: a text is an error, a pair gives line and text, and an
    // empty text or None is success. Other moves set x to 7 in the matching record and append an
    // entry.
    write_library("move",
                  "def execute(stmt, env, registry, moves):\n"
                  "    if stmt.name == 'ghost':\n"
                  "        return '找不到 ghost'\n"
                  "    if stmt.name == 'quiet':\n"
                  "        return ''\n"
                  "    if stmt.name == 'later':\n"
                  "        return (9, 'pair')\n"
                  "    for record in registry:\n"
                  "        if record['name'] == stmt.name:\n"
                  "            record['x'] = 7\n"
                  "    moves.append({'name': stmt.name, 'smooth': stmt.smooth,\n"
                  "                  'duration': stmt.get('duration')})\n");
    // Has to run before the library is loaded, because the built-in move cannot be seen afterwards
    // in this process.
    const std::string before = "/being/\n/bot/a/txt/\"A\"\n/m/a/x=100/y=0";
    RunResults built_in = run_vok(before);
    EXPECT_EQ(built_in.buttons->at(0).dict().get("x").as_small(), 100);

    ASSERT_TRUE(parse("/being/\nimport move").ok()) << "a parse alone loads the library";

    // Three moves run but two entries are expected: a plain one and a glide for `a`, while `quiet`
    // returns before the append.
    RunResults hooked = run_vok(
        "/being/\nimport sm\n/bot/a/txt/\"A\"\n/m/a/x=100/y=0\nsm:/m/a/x=1/y=1\nwait(2)\n"
        "/m/quiet/x=1/y=1");
    EXPECT_EQ(errors_of(hooked), "");
    EXPECT_EQ(hooked.buttons->at(0).dict().get("x").as_small(), 7);
    ASSERT_EQ(hooked.moves->size(), 2u) << "an empty text is success and adds nothing";
    EXPECT_FALSE(hooked.moves->at(0).dict().get("smooth").as_bool());
    EXPECT_EQ(hooked.moves->at(1).dict().get("duration").as_fraction(), 2.0)
        << "the glide got its wait before the hook saw it";

    EXPECT_EQ(errors_of(run_vok("/being/\n/m/ghost/x=1/y=1")), "[第 2 行] 找不到 ghost");
    EXPECT_EQ(errors_of(run_vok("/being/\n/m/later/x=1/y=1")), "[第 9 行] pair");
}

}  // namespace
}  // namespace vok::testing
