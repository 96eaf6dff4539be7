// Conditions and comparisons.
#include <gtest/gtest.h>

#include <cmath>

#include "interpreter/decide.h"
#include "interpreter/eval.h"
#include "interpreter/exec.h"
#include "interpreter/expr.h"
#include "interpreter/flat_comparison.h"
#include "vok/printing.h"

namespace vok {
namespace {

// Runs condition texts through the evaluator against a small hand-built environment and compares
// the outcome as text. The tables go through check() and evaluate(), which fold a value or an
// error into one string, so a single column can expect either. Whether the environment holds
// _vokif decides if ordering signs and and/or are evaluated or refused, so the same expression can
// appear in two tables with different answers. The remaining tests call truth, PreparedExpr, the
// equality functions and the quote scanners directly, because printed text would hide what they
// check.
struct EvalCase {
    std::string expr;
    std::string expected;  // printed form of the value, or "!" + the error text
};

// The flag stands in for the import: with it `n>3` gives True, without it the same text is refused
// with 无法求值. Numbers are also stored as text (five_text, two_text, ver) so that comparisons have
// to convert one side.
Dict sample_env(bool vokif) {
    Dict env;
    env.set("ver", Value("1.1"));
    env.set("five_text", Value("5"));
    env.set("abc", Value("abc"));
    env.set("two_text", Value("2"));
    env.set("n", Value(7));
    env.set("half", Value(0.5));
    env.set("empty", Value::new_list());
    env.set("one", Value::new_list({Value(1)}));
    if (vokif) env.set("_vokif", Value(true));
    return env;
}

// The "!" keeps an error apart from a text value with the same words, so no case may expect a
// value that itself starts with "!".
std::string evaluate(const std::string& expr, const Dict& env) {
    EvalResult r = eval_expr(expr, env);
    return r.ok() ? printed_form(r.value) : "!" + *r.error;
}

// The checks are non-fatal, so one wrong case still lets the rest of the table run, and the trace
// names the expression that failed.
void check(const std::vector<EvalCase>& cases, const Dict& env) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(evaluate(c.expr, env), c.expected);
    }
}

TEST(Eval, LiteralsVariablesAndEquality) {
    // Without the flag `or` is no operator: `n = 1 or b = 2` is cut at its equals signs, which
    // leaves `1 or b` as an operand nobody can evaluate. A doubled `==` is refused even inside
    // quotes, and a doubled quote inside a literal stays doubled.
    check({{"1=1", "True"},
           {"1=2", "False"},
           {"1.0=1", "True"},
           {"five_text=5", "True"},
           {"five_text=\"5\"", "True"},
           {"five_text!=5", "False"},
           {"five_text=5.0", "True"},
           {"abc=\"ABC\"", "False"},
           {"abc=5", "False"},
           {"ver=1.1", "True"},
           {"ver", "1.1"},
           {"  n  ", "7"},
           {"'it''s'", "it''s"},
           {"\"\"", ""},
           {"١٢", "12"},
           {"1_000", "1000"},
           {"n = 7", "True"},
           {"\"a\"=\"b\"", "False"},
           {"'a' = 'a'", "True"},
           {"missing", "!变量 'missing' 未定义"},
           {"a==5", "!VOK 用单个 = 比较（如 if a=5:），不需要写 =="},
           {"\"a==b\"", "!VOK 用单个 = 比较（如 if a=5:），不需要写 =="},
           {"n>3", "!无法求值: n>3"},
           {"n>=3", "!无法求值: n>=3"},
           {" 4/2 ", "!无法求值:  4/2 "},
           {"n = 1 or b = 2", "!无法求值: 1 or b"}},
          sample_env(false));
}

TEST(Eval, TruthOfConditions) {
    const Dict env = sample_env(false);
    const auto truth_of = [&](const std::string& expr) {
        EvalResult r = eval_expr(expr, env);
        EXPECT_TRUE(r.ok()) << expr;
        return truth(r.value);
    };
    // Text is judged by being empty, not by the number it spells: "0" is true although the number
    // 0 is false.
    EXPECT_FALSE(truth_of("\"\""));
    EXPECT_TRUE(truth_of("\"0\""));
    EXPECT_FALSE(truth_of("0"));
    EXPECT_FALSE(truth_of("0.0"));
    EXPECT_FALSE(truth_of("empty"));
    EXPECT_TRUE(truth_of("one"));
}

TEST(Eval, OrAndOrderingAfterImport) {
    // `and` binds tighter than `or`: `n=1 and n=7 or n=7` is (False and True) or True, so True;
    // grouped the other way it would be False. Evaluation stops once the answer is known, so
    // `missing` goes unnoticed after `n=7 or` but is an error after `n=7 and`.
    check({{"n>3", "True"},
           {"n <= 7", "True"},
           {"n>two_text", "True"},
           {"half < 1", "True"},
           {"3<n", "!无法求值: 3<n"},
           {"n>\"x\"", "!比较 n>\"x\" 需要数字（当前 n=7, 右='x'）"},
           {"abc > 1", "!比较 abc > 1 需要数字（当前 abc='abc', 右=1）"},
           {"zz > 1", "!变量 'zz' 未定义"},
           {"abc=\"x or y\"", "False"},
           {"n=7 or missing=1", "True"},
           {"n=1 or n=7", "True"},
           {"n=1 OR n=7", "True"},
           {"n=1 Or n=7", "!无法求值: 1 Or n"},
           {"n=7 and n>3", "True"},
           {"n=1 and missing", "False"},
           {"n=7 and missing", "!变量 'missing' 未定义"},
           {"n=1 and n=7 or n=7", "True"},
           {"n=7 and 5", "True"},
           {"n=7 or 0", "True"},
           {"n=1 or 5", "True"},
           {"n=1 or 0", "False"},
           {"a==1 or n=7", "!VOK 用单个 = 比较（如 if a=5:），不需要写 =="}},
          sample_env(true));
}

TEST(Eval, LongOrChainNeedsNoDeepStack) {
    // n is 7, so the first 100,001 terms are false and the last one decides. No term can be
    // skipped, and an evaluator that recursed once per term would risk running out of stack.
    std::string expr = "n=0";
    for (int i = 0; i < 100000; ++i)
        expr += " or n=0";
    expr += " or n=7";
    EXPECT_EQ(evaluate(expr, sample_env(true)), "True");
}

TEST(Eval, CoordinateReads) {
    // The environment is filled step by step, since each missing piece has its own error: first
    // the import flag, then the button list, then the name within that list.
    Dict env;
    EXPECT_EQ(evaluate("x(ball)", env),
              "!读坐标 x(按钮)/y(按钮) 需要先 import xym（在上一行加 import xym）");
    env.set("_xym", Value(true));
    EXPECT_EQ(evaluate("x(ball)", env), "!读坐标 x(ball) 时找不到按钮（请先声明 /bot/ 按钮）");
    auto record = std::make_shared<Dict>();
    record->set("name", Value("ball"));
    record->set("x", Value(12));
    record->set("y", Value(-3.5));
    env.set("__buttons__", Value::new_list({Value(record)}));
    EXPECT_EQ(evaluate("x(ball)", env), "12");
    EXPECT_EQ(evaluate("Y ( ball ) ", env), "-3.5");
    EXPECT_EQ(evaluate("x(bat)", env), "!找不到按钮 'bat'");
    EXPECT_EQ(evaluate("x(ball)=12", env), "True");
}

// Statements read conditions of names and literals in place; what they decide must be what
// evaluating the condition gives, for every kind of number and across 2**53.
// Conditions of names and literals, with the values that tempt a shortcut to go wrong: whole
// numbers no double holds, NaN, infinity, true, texts that spell numbers, missing names.
Dict shortcut_env() {
    Dict env = sample_env(true);
    env.set("big", Value(std::int64_t{9007199254740993}));  // 2**53 + 1: no double holds it
    env.set("bigger", Value(std::int64_t{9007199254740994}));
    env.set("yes", Value(true));
    env.set("nan", Value(std::nan("")));
    env.set("inf", Value(1e308 * 10));
    return env;
}

const char* const SHORTCUT_CONDITIONS[] = {"n > 6.5",
                                           "half < 1",
                                           "half >= 0.5",
                                           "n <= 7.0",
                                           "big > 9007199254740992.0",
                                           "big < bigger",
                                           "big >= 9007199254740992",
                                           "bigger > big",
                                           "nan < 1",
                                           "nan >= nan",
                                           "inf > big",
                                           "yes > 0",
                                           "five_text < 6",
                                           "n = 7.0",
                                           "half = \"0.5\"",
                                           "big = bigger",
                                           "abc != \"abc\"",
                                           "one",
                                           "empty",
                                           "yes",
                                           "half",
                                           "0.0",
                                           "\"\"",
                                           "zz > 1",
                                           "zz",
                                           "half > 0.25",
                                           "half <= half",
                                           "n < half",
                                           "nan < 1.5",
                                           "inf >= 1.5",
                                           "big > 1.5",
                                           "yes > 0.5",
                                           "five_text < 6.5",
                                           "zz > 1.5",
                                           "half > zz",
                                           "n >= -0.0",
                                           "n > -7.5",
                                           "half < n",
                                           "abc > 0.5",
                                           "n = 7",
                                           "n = 8",
                                           "n != 7",
                                           "n != 6",
                                           "n < 7",
                                           "n < 8",
                                           "n <= 6",
                                           "n <= 7",
                                           "n > 7",
                                           "n > 6",
                                           "n >= 8",
                                           "n >= 7",
                                           "n > -9223372036854775808",
                                           "big > 9007199254740992",
                                           "yes = 1",
                                           "half != 0"};

TEST(Eval, ConditionsDecidedInPlaceAgreeWithEvaluation) {
    const Dict env = shortcut_env();
    for (const char* condition : SHORTCUT_CONDITIONS) {
        SCOPED_TRACE(condition);
        const PreparedExpr prepared{std::string(condition)};
        std::string error;
        const std::optional<bool> tested = prepared.test(env, error);
        const int decided = prepared.decide(env);
        const EvalResult r = eval_expr(condition, env);
        ASSERT_EQ(tested.has_value(), r.ok()) << error;
        if (!r.ok()) {
            EXPECT_EQ(error, *r.error);
            EXPECT_EQ(decided, -1);
            continue;
        }
        EXPECT_EQ(*tested, truth(r.value));
        if (decided >= 0) {
            EXPECT_EQ(decided == 1, truth(r.value));
        }
    }
}

// The flat forms statements branch on answer as the expression does, or leave it to it.
TEST(Eval, FlatComparisonsAgreeWithEvaluation) {
    const Dict env = shortcut_env();
    int decided_flat = 0;
    for (const char* condition : SHORTCUT_CONDITIONS) {
        SCOPED_TRACE(condition);
        const int decided = FlatComparison::of(*compile_expr(condition, true)).decide(env);
        if (decided < 0) continue;
        ++decided_flat;
        const EvalResult r = eval_expr(condition, env);
        ASSERT_TRUE(r.ok()) << *r.error;
        EXPECT_EQ(decided == 1, truth(r.value));
    }
    EXPECT_GE(decided_flat, 12);  // the orderings of fractions among them
}

// Text is matched with a number at the top level only: "5" equals 5, but the list ["5"] does not
// equal [5]. Inside lists 1 and 1.0 are still equal.
TEST(Eval, SmartEquality) {
    EXPECT_TRUE(_smart_eq(Value("5"), Value(5)));
    EXPECT_TRUE(_smart_eq(Value(2), Value(2.0)));
    EXPECT_TRUE(_smart_eq(Value(true), Value(1)));
    EXPECT_FALSE(_smart_eq(Value("abc"), Value(5)));
    EXPECT_FALSE(_smart_eq(Value::new_list({Value("5")}), Value::new_list({Value(5)})));
    EXPECT_TRUE(_smart_eq(Value::new_list({Value(1), Value("x")}),
                          Value::new_list({Value(1.0), Value("x")})));
    EXPECT_FALSE(_smart_eq(Value::new_list(), Value("5")));
    EXPECT_TRUE(_smart_neq(Value("a"), Value("A")));
}

TEST(Eval, QuoteAwareScanning) {
    // The first " or ", at offset 4, lies inside the quotes; the match is the blank at offset 10,
    // just after the closing quote.
    EXPECT_EQ(_find_outside_quotes("a=\"x or y\" or b", " or "), 10);
    EXPECT_EQ(_find_outside_quotes("'unclosed or", " or "), -1);
    // Pieces keep their quotes and the blanks around them, so a caller that wants bare values has
    // to trim.
    const std::vector<std::string_view> pieces = _split_outside_quotes("1, \"a,b\", 'c,d',x");
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"1", " \"a,b\"", " 'c,d'", "x"}));
    // Empty text yields one empty piece, not an empty vector.
    EXPECT_EQ(_split_outside_quotes(""), std::vector<std::string_view>{""});
}

}  // namespace
}  // namespace vok
