// Values and live views crossing between a program and its libraries, both ways.
#include "library_fixture.h"

namespace vok::testing {
namespace {

// `py CODE` runs CODE with the statement, the environment, the registry, the move and output
// lists as `stmt`, `env`, `registry`, `moves` and `output`; `KEPT` lives as long as the library.
// (CODE has no `#` and no `^`: those mean something to VOK first.)
class Crossing : public LibraryTest {
  protected:
    void SetUp() override {
        // The base SetUp moves into the test's folder, where the import will look for lib/.
        LibraryTest::SetUp();
        // parse_line cuts off the three characters "py " and stores the rest as a field. exec gets
        // a new globals dict for each statement, so a variable set by one `py` line is gone in the
        // next; KEPT is one module-level dict passed in again. An exception in CODE, a failed
        // assert included, comes back as a diagnostic.
        write_library(name_,
                      "import collections.abc as abc\n"
                      "KEPT = {}\n"
                      "def parse_line(text, line, sm_imported):\n"
                      "    if text.startswith('py '):\n"
                      "        return {'code': text[3:]}, None\n"
                      "    return None, None\n"
                      "def execute(stmt, env, registry, moves, output):\n"
                      "    exec(stmt.code, {'stmt': stmt, 'env': env, 'registry': registry,\n"
                      "                     'moves': moves, 'output': output, 'abc': abc,\n"
                      "                     'KEPT': KEPT})\n");
    }
    RunResults run(const std::string& lines, const Dict* host = nullptr) const {
        return run_vok("/being/\nimport " + name_ + "\n" + lines, host);
    }
    // GoogleTest makes a new fixture object for each test, so each gets its own library and an
    // empty KEPT. The "py_" at the start is checked by a test below.
    const std::string name_ = unique_name("py");
};

// The start of the diagnostic for a Python exception in execute; the exception type and message
// follow it.
const std::string FAILED = "Signal unknown. 未知信号（这是啥？）。 运行时错误: ";

TEST_F(Crossing, ProgramValuesReachPythonWithTheirKinds) {
    // Each pair is a setup line and a Python check on what it left behind. The checks use
    // `type(...) is int` where equality is too weak: in Python 5 == 5.0 and 1 == True.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"n = 5", "py assert type(env['n']) is int and env['n'] == 5"},
        {"n = 123456789012345678901234567890",
         "py assert env['n'] == 123456789012345678901234567890"},
        {"f = 2.5", "py assert type(env['f']) is float and env['f'] == 2.5"},
        {"t = \"你好\"", "py assert env['t'] == '你好'"},
        {"import vok-if", "py assert env['_vokif'] is True"},
        {"/bot/a/txt/\"A\"", "py assert registry[0]['image'] is None"},
        {"L = [1, \"a\", 2.5]",
         "py assert env['L'] == [1, 'a', 2.5] and isinstance(env['L'], abc.MutableSequence)"},
        {"/bot/a/txt/\"A\"",
         "py assert isinstance(registry[0], abc.MutableMapping) and registry[0]['name'] == 'a'"},
        {"/bot/a/txt/\"A\"\n    print(\"clicked\")",
         "py assert registry[0]['body'][0].type == 'PRINT' and len(registry[0]['body']) == 1"},
        {"/def/(f)/v/a/v/b#print(a)",
         "py assert env['__funcs__']['f'].type == 'FUNC_DEF' and 'f' in env['__funcs__']"},
        {"w = 1", "py assert env is not None and isinstance(env, abc.MutableMapping)"},
    };
    for (const auto& [setup, check] : cases) {
        SCOPED_TRACE(setup + " / " + check);
        EXPECT_EQ(errors_of(run(setup + "\n" + check)), "");
    }
}

TEST_F(Crossing, PythonValuesReachTheProgramWithTheirKinds) {
    // The Python side stores the values and the C++ side reads them from the final environment. 2
    // ** 100 does not fit 64 bits and must arrive as a big integer, while 2 ** 63 - 1 is the
    // largest value that still fits a small one.
    RunResults r =
        run("py env['a'] = 7\n"
            "py env['b'] = 2 ** 100\n"
            "py env['c'] = -2 ** 100\n"
            "py env['d'] = 0.1\n"
            "py env['e'] = '文字'\n"
            "py env['f'] = True\n"
            "py env['g'] = None\n"
            "py env['h'] = [1, [2, 'x'], (3, 4)]\n"
            "py env['i'] = {'k': 1, 'j': [False]}\n"
            "py env['j'] = __import__('fractions').Fraction(1, 4)\n"
            "py env['k'] = range(3)\n"
            "py env['l'] = 2 ** 63 - 1\n"
            "print(b)\nprint(c)");
    ASSERT_EQ(errors_of(r), "");
    const Dict& env = *r.env;
    EXPECT_TRUE(env.get("a").is_small());
    EXPECT_EQ(env.get("a").as_small(), 7);
    EXPECT_TRUE(env.get("b").is_big());
    EXPECT_EQ(shown(r.output),
              "1267650600228229401496703205376 | -1267650600228229401496703205376");
    // The tuple (3, 4) has become a list, as its square brackets show.
    EXPECT_EQ(printed_form(env.get("h")), "[1, [2, 'x'], [3, 4]]");
    EXPECT_TRUE(env.get("d").is_fraction());
    EXPECT_EQ(env.get("d").as_fraction(), 0.1);
    EXPECT_EQ(env.get("e").text(), "文字");
    // In Python bool is a subclass of int, so a conversion that tested for int first would turn
    // True into 1.
    EXPECT_TRUE(env.get("f").is_bool() && env.get("f").as_bool());
    // contains tells a stored None from a key that is not there.
    EXPECT_TRUE(env.contains("g") && env.get("g").is_none());
    ASSERT_TRUE(env.get("i").is_dict());
    // The keys keep the order in which Python inserted them, not the alphabetical one.
    EXPECT_EQ(env.get("i").dict().keys(), (std::vector<std::string>{"k", "j"}));
    EXPECT_EQ(printed_form(env.get("i").dict().get("j")), "[False]");
    EXPECT_EQ(env.get("j").as_fraction(), 0.25);
    // The range has been written out into a real list.
    EXPECT_EQ(printed_form(env.get("k")), "[0, 1, 2]");
    EXPECT_EQ(env.get("l").as_small(), INT64_MAX);
}

TEST_F(Crossing, ListsAreSharedNotCopied) {
    // L starts as [1, 2]. The append, the item, the deletion through M and the insert give
    // ['first', 'mid', 3]; += adds 8 and 9; the slice 1:3 is replaced by three items, giving
    // ['first', 'a', 'b', 'c', 8, 9]. Reversing and popping 'first' leaves [9, 8, 'c', 'b', 'a'].
    // For S, deleting each second item leaves [2, 4], and the reversed slice then stores 'b', 'a'.
    RunResults r = run(
        "L = [1, 2]\n"
        "M = L\n"
        "py env['L'].append(3)\n"
        "py assert env['M'] == [1, 2, 3]\n"
        "py env['L'][0] = 'first'\n"
        "py del env['M'][1]\n"
        "py env['L'].insert(-1, 'mid')\n"
        "py env['L'] += [8, 9]\n"
        "py env['L'][1:3] = ['a', 'b', 'c']\n"
        "py env['L'].reverse()\n"
        "py env['N'] = env['L']\n"
        "py c = []; c.append(c); env['C'] = c\n"
        "py assert env['L'].pop() == 'first' and env['L'].index(9) == 0 and 9 in env['L']\n"
        "py assert env['L'][-1] == 'a' and env['L'][::2] == [9, 'c', 'a'] and len(env['L']) == 5\n"
        "py env['S'] = [1, 2, 3, 4, 5]; del env['S'][::2]; env['S'][::-1] = ['a', 'b']\n"
        "py assert env['S'] == ['b', 'a'] and env['S'] + [1] == ['b', 'a', 1]");
    ASSERT_EQ(errors_of(r), "");
    EXPECT_EQ(printed_form(r.env->get("L")), "[9, 8, 'c', 'b', 'a']");
    const Value& l = *r.env->find("L");
    // Identity is checked, not equality: M was bound in the program and N from Python, and both
    // must still be the same list as L.
    EXPECT_TRUE(l.same_object(r.env->get("M")));
    EXPECT_TRUE(l.same_object(r.env->get("N")));
    // A conversion that copied item by item without noting lists already met would not end on this
    // one.
    const Value& c = *r.env->find("C");
    ASSERT_TRUE(c.is_list());
    ASSERT_EQ(c.list().size(), 1u);
    EXPECT_TRUE(c.list()[0].same_object(c)) << "a Python list holding itself stays one list";
}

TEST_F(Crossing, EnvironmentBehavesLikeADict) {
    // setdefault leaves b at 2 because the key exists, and pop takes c out again. The last line
    // evaluates its right side before storing, so 'keys' is not in its own list and just 'b' and
    // 'ver' remain.
    RunResults r =
        run("a = 1\n"
            "b = 2\n"
            "py del env['a']\n"
            "py env.update({'c': 3})\n"
            "py env.setdefault('b', 99)\n"
            "py assert 'a' not in env and env.get('a', 'gone') == 'gone' and env.pop('c') == 3\n"
            "py assert list(env.keys())[:2] == ['ver', '__buttons__'] and env['b'] == 2\n"
            "py env['keys'] = sorted(k for k in env if not k.startswith('_'))");
    ASSERT_EQ(errors_of(r), "");
    EXPECT_FALSE(r.env->contains("a"));
    EXPECT_FALSE(r.env->contains("c"));
    EXPECT_EQ(printed_form(r.env->get("keys")), "['b', 'ver']");
}

// A body that drops the function table, or replaces its own definition, runs to its end; the
// next call finds what the table holds then.
TEST_F(Crossing, FunctionTableChangedWhileACallRuns) {
    RunResults r =
        run("/def/(f)\n"
            "    py env['__funcs__']['g'] = env['__funcs__']['f']\n"
            "    py del env['__funcs__']\n"
            "    print(\"still\")\n"
            "def f\n"
            "def f");
    EXPECT_EQ(r.output.size(), 1u);
    EXPECT_EQ(
        errors_of(r),
        "[第 8 行] Entity missing. 实体缺失（找不到这东西）。 找不到自定义函数 'f'（请先 /def/ "
        "定义它）");
}

// A library that changes a definition's parameters changes what later calls may pass.
TEST_F(Crossing, ParametersChangedByALibraryAreCheckedOnTheNextCall) {
    RunResults r =
        run("/def/(f)/v/a#print(a)\n"
            "def f /a=1\n"
            "py env['__funcs__']['f'].params = ['b']\n"
            "def f /a=2");
    ASSERT_EQ(r.output.size(), 1u);
    EXPECT_EQ(r.output[0].text, "1");
    EXPECT_EQ(
        errors_of(r),
        "[第 6 行] Argument error. 参数错误（给多了或给少了）。 函数 'f' 没有参数 'a'（可用参数: "
        "['b']）");
}

TEST_F(Crossing, StatementReadsAsAttributesAndAsAMapping) {
    // The view lists type and line first, then the field from parse_line, then the lib entry added
    // to it. Writing differs by form: an item set with stmt['other'] is also readable as an
    // attribute, but the attribute stmt.mark does not become an entry, so get('mark') gives None.
    EXPECT_EQ(errors_of(run(
                  "py assert stmt.type == 'LIB_NODE' and stmt.line == 3 and stmt['line'] == 3\n"
                  "py assert stmt.lib == stmt['lib'] and stmt.lib.startswith('py_')\n"
                  "py assert stmt['code'] == stmt.code and 'code' in stmt and 'x' not in stmt\n"
                  "py assert getattr(stmt, 'nope', 0) == 0 and stmt.get('nope', 7) == 7\n"
                  "py assert list(stmt) == ['type', 'line', 'code', 'lib'] and len(stmt) == 4\n"
                  "py assert isinstance(stmt, abc.Mapping) and dict(stmt)['type'] == 'LIB_NODE'\n"
                  "py stmt.mark = [1]\n"
                  "py stmt['other'] = 2; assert stmt.other == 2 and stmt.get('mark') is None")),
              "");
    // Other names can be set, as shown above, but these two are refused with a TypeError.
    EXPECT_EQ(errors_of(run("py stmt.type = 'X'")),
              FAILED + "TypeError: 语句的 type 和 line 不能修改");
    // The exception type has to fit the form of access: getattr with a default depends on
    // AttributeError, and a mapping raises KeyError.
    EXPECT_EQ(errors_of(run("py stmt.nope")), FAILED + "AttributeError: nope");
    EXPECT_EQ(errors_of(run("py stmt['nope']")), FAILED + "KeyError: 'nope'");
}

TEST_F(Crossing, RecordsMovesAndOutput) {
    // `rec` and registry[0] are live views, so writing to them changes the program's own records:
    // x goes from 0 to 50. An output entry may be a tuple or a list, and the number 12 is turned
    // into the text "12".
    RunResults r = run(
        "/bot/a/txt/\"A\"/x=0/y=0\n"
        "/bot/b/txt/\"B\"\n"
        "py rec = [r for r in registry if r['name'] == 'b'][0]; rec['hidden'] = True\n"
        "py registry[0]['x'] = 50\n"
        "py moves.append({'name': 'a', 'x': 10, 'y': -20, 'smooth': True, 'duration': 0.5})\n"
        "py output.append(('彩色', 33)); output.append(['plain', None]); output += [(12, None)]\n"
        "py assert output[0] == ('彩色', 33) and len(output) == 3\n"
        "print(\"last\")");
    ASSERT_EQ(errors_of(r), "");
    ASSERT_EQ(r.buttons->size(), 2u);
    EXPECT_EQ(r.buttons->at(0).dict().get("x").as_small(), 50);
    EXPECT_TRUE(r.buttons->at(1).dict().get("hidden").as_bool());
    ASSERT_EQ(r.moves->size(), 1u);
    const Dict& move = r.moves->at(0).dict();
    // The move keeps the key order of the Python dict it was made from.
    EXPECT_EQ(move.keys(), (std::vector<std::string>{"name", "x", "y", "smooth", "duration"}));
    EXPECT_EQ(move.get("y").as_small(), -20);
    EXPECT_EQ(move.get("duration").as_fraction(), 0.5);
    // "last" comes from the program's own print and follows the three entries from Python, so both
    // write to one list in order.
    EXPECT_EQ(
        r.output,
        (Output{
            {"彩色", 33}, {"plain", std::nullopt}, {"12", std::nullopt}, {"last", std::nullopt}}));
}

TEST_F(Crossing, CallbacksCrossBothWays) {
    std::vector<std::string> printed;
    Dict host;
    // The lambda holds `printed` by reference, so that vector must outlive the run. The arguments
    // are the text and then the colour.
    host.set("_print_cb", Value::callable([&](std::span<const Value> args) {
                 printed.push_back(printed_form(args[0]) + "/" + printed_form(args[1]));
                 return Value();
             }));
    // The host's function is called from Python, and a Python lambda is stored in the environment
    // and fetched back: 21 gives 42. The later print still reaches the host as "hi/31", and the
    // list in KEPT stays empty.
    RunResults r =
        run("py env['_print_cb']('从 Python', 33)\n"
            "py env['double'] = lambda x: x * 2\n"
            "py assert env['double'](21) == 42\n"
            "py KEPT['seen'] = []\n"
            // The host's callbacks are settled when the run starts: replacing the entry does
            // not take the host's printing away.
            "py env['_print_cb'] = lambda text, colour: KEPT['seen'].append((text, colour))\n"
            "print(\"hi\") c=31\n"
            "py assert KEPT['seen'] == []",
            &host);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(printed, (std::vector<std::string>{"从 Python/33", "hi/31"}));
}

TEST_F(Crossing, WhatVokCannotHoldIsRefused) {
    // The cases differ in what is wrong. ('x', 99) has the right shape but a colour out of range,
    // a ValueError, while the bare 'x' has the wrong shape, a TypeError. The 600 nested lists
    // contain no cycle, so depth alone is refused. Storing `output` in the environment fails at
    // once; keeping it in KEPT works, and using it fails in the next statement, after its execute
    // has ended.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"py env['s'] = {1, 2}",
         "TypeError: VOK 不认识 Python 的这种值：set（能用的有整数、小数、文字、True/False、None、"
         "列表和字典）"},
        {"py env[1] = 2", "TypeError: 字典的键必须是文字"},
        {"py env['d'] = {1: 2}", "TypeError: 字典的键必须是文字"},
        {"py env['b'] = b'bytes'",
         "TypeError: VOK 不认识 Python 的这种值：bytes（能用的有整数、小数、文字、True/False、"
         "None、列表和字典）"},
        {"py x = []; [x := [x] for _ in range(600)]; env['deep'] = x",
         "ValueError: 列表或字典套得太深了"},
        {"py output.append(('x', 99))",
         "ValueError: output 里的每一项要写成 (文字, 颜色)，颜色是 30 到 37 的整数或 None"},
        {"py output.append('x')",
         "TypeError: output 里的每一项要写成 (文字, 颜色)，颜色是 30 到 37 的整数或 None"},
        {"py env['out'] = output", "TypeError: 这个对象只能在 execute 运行的时候使用"},
        {"py KEPT['out'] = output\npy KEPT['out'].append(('late', None))",
         "ValueError: 这个对象只能在 execute 运行的时候使用"},
        {"py env['L'] = [1]; env['L'][5]", "IndexError: list index out of range"},
    };
    for (const auto& [code, error] : cases) {
        SCOPED_TRACE(code);
        // The one diagnostic must match in full, so in the two-line case the first statement has
        // to succeed.
        RunResults r = run(code);
        EXPECT_EQ(errors_of(r), FAILED + error);
    }
}

TEST_F(Crossing, ParsedFieldsKeepTheirKinds) {
    const std::string name = unique_name("fields");
    // This library returns its own fields instead of running CODE. parse_line claims whatever line
    // it is given, and execute checks the same values after they have been to C++ and back.
    write_library(name,
                  "def parse_line(text, line, sm_imported):\n"
                  "    return {'i': 1, 'big': -2 ** 70, 'f': 0.5, 't': '文字', 'b': False,\n"
                  "            'n': None, 'l': [1, [2]], 'd': {'k': 'v'}}, None\n"
                  "def execute(stmt, env, registry, moves, output):\n"
                  "    assert (stmt.i, stmt.big, stmt.f, stmt.t, stmt.b, stmt.n) == \\\n"
                  "        (1, -2 ** 70, 0.5, '文字', False, None)\n"
                  "    assert stmt.l == [1, [2]] and stmt.d == {'k': 'v'}\n"
                  "    assert type(stmt.b) is bool and type(stmt.i) is int\n");
    const std::string program = "/being/\nimport " + name + "\nfields";
    ParseResult parsed = parse(program);
    ASSERT_TRUE(parsed.ok()) << errors_of(parsed.errors);
    // Index 0 is the import, so the library's statement is at 1.
    const Node& node = *parsed.statements->at(1);
    // The fields keep the order of the Python dict, with lib added at the end. type and line are
    // not among them here, although the Python view lists them.
    EXPECT_EQ(node.fields().keys(),
              (std::vector<std::string>{"i", "big", "f", "t", "b", "n", "l", "d", "lib"}));
    EXPECT_TRUE(node.get("i").is_small());
    // -2 ** 70 is beyond the 64-bit range, so it has to stay a big integer with all its digits.
    EXPECT_TRUE(node.get("big").is_big());
    EXPECT_EQ(printed_form(node.get("big")), "-1180591620717411303424");
    EXPECT_TRUE(node.get("f").is_fraction());
    EXPECT_TRUE(node.get("b").is_bool());
    EXPECT_TRUE(node.get("n").is_none());
    EXPECT_EQ(printed_form(node.get("l")), "[1, [2]]");
    EXPECT_TRUE(node.get("d").is_dict());
    // Runs the asserts in execute; a value that changed its kind on the way back would show up
    // here as a diagnostic.
    EXPECT_EQ(errors_of(run_vok(program)), "");
}

}  // namespace
}  // namespace vok::testing
