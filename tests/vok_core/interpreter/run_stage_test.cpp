// Buttons, items, hide, show, moves, glides, popups and handlers as they run.
#include <gtest/gtest.h>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

// A record or a move as "name x,y" plus its flags.
std::string describe(const Value& v) {
    // Name and coordinates are read with get because every record described here carries them. The
    // flags use find, so a key that is absent, false or none adds nothing. That lets one helper
    // print both button records and move records: a two-second glide reads "a 240,0 glide 2.0s".
    const Dict& d = v.dict();
    std::string out =
        d.get("name").text() + " " + printed_form(d.get("x")) + "," + printed_form(d.get("y"));
    if (const Value* hidden = d.find("hidden"); hidden && hidden->as_bool()) out += " hidden";
    if (const Value* smooth = d.find("smooth"); smooth && smooth->as_bool()) out += " glide";
    if (const Value* duration = d.find("duration"); duration && !duration->is_none())
        out += " " + printed_form(*duration) + "s";
    return out;
}

std::string describe_all(const List& list) {
    std::string out;
    for (const Value& v : list)
        out += (out.empty() ? "" : " | ") + describe(v);
    return out;
}

TEST(RunStage, ButtonRecordsInDeclarationOrder) {
    // The indented print becomes the single statement in a's "body", which is its click handler.
    // The /p/ line puts an item in the same list as the buttons, but one that is not clickable.
    RunResults r = run_vok(
        "/being/\n/bot/a/txt/\"A\"/x=10/y=20\n    print(\"clicked\")\n/p/box/txt/\"盒子\"/c=35");
    ASSERT_EQ(errors_of(r), "");
    ASSERT_EQ(r.buttons->size(), 2u);
    const Dict& a = r.buttons->at(0).dict();
    EXPECT_EQ(a.keys(),
              (std::vector<std::string>{"name", "text", "text_kind", "x", "y", "color", "image",
                                        "hidden", "clickable", "body", "touch"}));
    EXPECT_EQ(describe(r.buttons->at(0)), "a 10,20");
    EXPECT_EQ(a.get("body").node_list()->size(), 1u);
    EXPECT_TRUE(a.get("clickable").as_bool());
    EXPECT_TRUE(a.get("image").is_none());
    const Dict& box = r.buttons->at(1).dict();
    EXPECT_FALSE(box.get("clickable").as_bool());
    EXPECT_EQ(box.get("color").as_small(), 35);
    EXPECT_TRUE(shown(r.output).empty());  // a declaration does not run its click handler
}

TEST(RunStage, ColourIsCheckedWhenTheDeclarationRuns) {
    RunResults r = run_vok("/being/\nprint(\"before\")\n/bot/a/txt/\"x\"/c=99");
    EXPECT_EQ(shown(r.output), "before");
    EXPECT_EQ(errors_of(r),
              "[第 3 行] Type mismatch. 类型不匹配（不能直接打印数字）。 按钮色号 99 "
              "超出范围（可用 30-37）");
    EXPECT_TRUE(r.buttons->empty());
}

TEST(RunStage, HideShowAndMovesActOnTheFirstRecordOfAName) {
    // The loop leaves three records named a, and hide and move touch only the first. Its x is
    // clamped from 300 to 240, then becomes 12 from the text "12" held in b. The undefined name
    // nope raises no error and leaves y at 0.
    RunResults r = run_vok(
        "/being/\nfor(3):\n    /bot/a/txt/\"A\"\n/h/a/h/\n/m/a/x=300/y=0\nb = "
        "\"12\"\n/m/a/x=b/y=nope");
    ASSERT_EQ(errors_of(r), "");
    EXPECT_EQ(describe_all(*r.buttons), "a 12,0 hidden | a 0,0 | a 0,0");
    // Plain moves write straight to the record, so no move record is listed for them.
    EXPECT_TRUE(r.moves->empty());
    RunResults shown_again = run_vok("/being/\n/bot/a/txt/\"A\"\n/h/a/h/\n/L/a/L/");
    EXPECT_EQ(describe_all(*shown_again.buttons), "a 0,0");
}

TEST(RunStage, GlidesBecomeMoveRecordsWithTheFollowingPause) {
    std::vector<double> slept;
    RunControl control;
    control.sleep = [&](double s) {
        slept.push_back(s);
        return true;
    };
    // The wait(2) on the line after the first glide becomes that glide's duration, while the
    // wait(1) after # is slept by the run itself. Neither glide changes the record, so x(a) still
    // reads 0 and the condition holds. The relative move therefore starts from 0,0, not from -5,9,
    // and y + 30 gives -30. It changes the record at once and is also listed as a move.
    RunResults r = run_vok(
        "/being/\nimport "
        "sm\n/bot/a/txt/\"A\"\nsm:/m/a/x=300/y=0\nwait(2)\n/sm/a/x=-5/y=9#wait(1)\nimport xym\nif "
        "x(a)=0:\n    print(\"old place\")\n"
        "/xym/a/y + 30",
        nullptr, control);
    ASSERT_EQ(errors_of(r), "");
    EXPECT_EQ(describe_all(*r.moves), "a 240,0 glide 2.0s | a -5,9 glide | a 0,-30");
    EXPECT_EQ(slept, std::vector<double>{1.0});  // the paired pause is the glide's, not the run's
    EXPECT_EQ(shown(r.output), "old place");     // the host moves the record after the run
    EXPECT_EQ(describe(r.buttons->at(0)), "a 0,-30");
}

TEST(RunStage, RelativeMovesStayOnTheStage) {
    RunResults r = run_vok(
        "/being/\nimport xym\n/bot/ok/txt/\"\"/y=-170\n/xym/ok/y + "
        "30\n/xym/ok/x+1000\n/xym/none/x+1");
    EXPECT_EQ(describe(r.buttons->at(0)), "ok 240,-180");
    EXPECT_EQ(errors_of(r),
              "[第 6 行] Entity missing. 实体缺失（找不到这东西）。 找不到名为 'none' "
              "的按钮/物品，无法移动");
}

TEST(RunStage, RunTimeLookupsOfMissingObjects) {
    // In the first case the hide sits in a's click handler and names a button declared later; the
    // run stores the handler without executing it, so no error arises. The second case moves ghost
    // directly and fails when that line runs.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/bot/a/txt/\"A\"\n    /h/b/h/\n/bot/b/txt/\"B\"", ""},
        {"/m/ghost/x=1/y=1",
         "Entity missing. 实体缺失（找不到这东西）。 找不到名为 'ghost' 的按钮，无法移动"},
    };
    for (const auto& [program, message] : cases) {
        SCOPED_TRACE(program);
        RunResults r = run_vok("/being/\n" + program);
        EXPECT_EQ(r.errors.empty() ? "" : r.errors[0].message, message);
    }
}

TEST(RunStage, PopupEntriesCopyTheRecord) {
    RunResults r =
        run_vok("/being/\nimport pop\n{pop}<ti>你好<ti><txt>第一行<txt>{pop}\n<pop>die<pop>");
    ASSERT_EQ(errors_of(r), "");
    ASSERT_EQ(r.popups->size(), 2u);
    const Dict& open = r.popups->at(0).dict();
    EXPECT_EQ(open.get("action").text(), "open");
    EXPECT_EQ(open.get("spec").dict().get("title").text(), "你好");
    // A closing entry carries its action alone, so code reading the list must not expect a "spec"
    // in every entry.
    EXPECT_EQ(r.popups->at(1).dict().keys(), std::vector<std::string>{"action"});
}

TEST(RunStage, HighlightAndTouchLines) {
    RunResults r = run_vok(
        "/being/\nimport botlight\n/bot/b/txt/\"B\"\n/e/b/e/#print(\"touched\")\nbotlight_0");
    ASSERT_EQ(errors_of(r), "");
    EXPECT_EQ(printed_form(r.env->get("botlight")), "0");
    // The print after # is stored as b's touch handler, so the run itself prints nothing.
    EXPECT_TRUE(r.output.empty());
    EXPECT_EQ(get_touch_names(*r.buttons), std::vector<std::string>{"b"});
}

TEST(RunStage, HandlersRunByButtonName) {
    RunResults r = run_vok(
        "/being/\n/bot/a/txt/\"A\"\n    print(\"hi\")\n    "
        "/h/a/h/\n/bot/b/txt/\"B\"\n/e/b/e/#print(\"ouch\")");
    ASSERT_EQ(errors_of(r), "");
    EventResults click = run_button_event("a", EventKind::click, r.buttons, r.env);
    EXPECT_EQ(shown(click.output), "hi");
    EXPECT_TRUE(click.result.ok());
    EXPECT_TRUE(r.buttons->at(0).dict().get("hidden").as_bool());
    EventResults touch = run_button_event("b", EventKind::touch, r.buttons, r.env);
    EXPECT_EQ(shown(touch.output), "ouch");
    EventResults none = run_button_event("a", EventKind::touch, r.buttons, r.env);
    EXPECT_TRUE(none.output.empty() && none.result.ok() && none.moves->empty() &&
                none.popups->empty());
    EXPECT_EQ(get_touch_names(*r.buttons), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace vok
