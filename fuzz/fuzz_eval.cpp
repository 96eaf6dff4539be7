// Any text as an expression, in a small environment of every kind of value. The first byte
// chooses how `import vok-if` stands: unknown (read from the environment), off, or on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/eval.h"
#include "model/text.h"
#include "vok/value.h"
#include "watchdog.h"

namespace {

vok::Value record(std::string_view name, int x, int y) {
    vok::Value r = vok::Value::new_dict();
    r.dict().set("name", vok::Value(name));
    r.dict().set("x", vok::Value(x));
    r.dict().set("y", vok::Value(y));
    r.dict().set("hidden", vok::Value(false));
    return r;
}

vok::Dict make_env() {
    vok::Dict env;
    env.set("a", vok::Value(1));
    env.set("b", vok::Value(2.5));
    env.set("neg", vok::Value(-7));
    env.set("big", vok::Value(std::int64_t{9223372036854775807}));
    env.set("t", vok::Value("hello"));
    env.set("n", vok::Value("12"));
    env.set("e", vok::Value(""));
    env.set("w", vok::Value("你好"));
    env.set("yes", vok::Value(true));
    env.set("nothing", vok::Value());
    env.set("L", vok::Value::new_list({vok::Value(1), vok::Value("x"), vok::Value::new_list()}));
    env.set("__buttons__", vok::Value::new_list({record("cat", 10, 20), record("按钮", -5, 0)}));
    env.set("_xym", vok::Value(true));
    env.set("_vokif", vok::Value(true));
    return env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LinearBudget budget(size);
    if (size == 0) return 0;
    static const vok::Dict env = make_env();
    const std::optional<bool> vokif_choices[] = {std::nullopt, false, true};
    const std::optional<bool> vokif = vokif_choices[data[0] % 3];
    // Texts reach the evaluator mended to valid UTF-8, as the parser leaves them.
    const std::string text =
        vok::text::to_valid_utf8({reinterpret_cast<const char*>(data + 1), size - 1});
    vok::eval_expr(text, env, vokif);
    return 0;
}
