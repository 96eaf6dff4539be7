// Music, input, the keyboard and random numbers as they run: the statements that reach the
// host through its callbacks.
#include <cmath>
#include <iostream>
#include <random>

#include "interpreter/exec_rules.h"
#include "model/bigint.h"
#include "model/messages.h"
#include "model/number.h"
#include "vok/answer_line.h"

namespace vok {

namespace {

// With a host player, the callback gets the action and a dictionary holding only what that action
// uses: the file for `play`, the value for `volume` and `speed`, nothing for the rest. Without
// one, `play` and `die` print a message instead and other actions pass silently.
Outcome music(const Node& node, Exec& exec) {
    const std::string action = text_or_empty(node.get("action"));
    if (exec.host.music) {
        auto data = std::make_shared<Dict>();
        if (action == "play") data->set("file", node.get("file"));
        if (action == "volume" || action == "speed") data->set("value", node.get("value"));
        try {
            exec.host.music(action, data);
        } catch (...) {
            // Music is a nicety: a failing player never stops the program.
        }
        return Outcome::ok();
    }
    if (action == "play")
        _emit_output(msg::music_playing(text_or_empty(node.get("file"))), std::nullopt, exec);
    if (action == "die") _emit_output(std::string(msg::MUSIC_PAUSED), std::nullopt, exec);
    return Outcome::ok();
}

// Without a host, input asks on the process's own terminal.
Value console_input(const std::string& prompt) {
    std::cout << prompt << std::flush;
    AnswerLine answer = read_answer_line(std::cin);
    // A cut answer is still returned as far as it was read; the notice goes to the error stream,
    // apart from the program's output.
    if (answer.cut) std::cerr << '\n' << answer_cut_notice() << std::endl;
    return Value(std::move(answer.text));
}

Outcome input(const Node& node, Exec& exec) {
    const std::string prompt = text_or_empty(node.get("prompt"));
    Value answer;
    if (exec.host.input) {
        try {
            answer = exec.host.input(prompt);
        } catch (...) {
            answer = Value("");  // an input window that fails answers with nothing
        }
    } else {
        try {
            answer = console_input(prompt);
        } catch (...) {
            answer = Value("");
        }
    }
    // Locked only once the answer is in, since holding the lock while a person types would stall
    // whatever else needs the environment.
    auto guard = exec.lock();
    exec.env->set(text_or_empty(node.get("name")), valid_text(std::move(answer)));
    return Outcome::ok();
}

// Key callbacks are not guarded: a failing one ends the run as an unexpected failure.
Outcome keyboard(const Node& node, Exec& exec) {
    switch (node.kind()) {
        case StmtKind::OPEN_KEY: {
            {
                // Testing and setting the flag under one lock lets a second open return early,
                // leaving the buffer and the host alone. The block ends before `key_start`, so the
                // callback runs unlocked.
                auto guard = exec.lock();
                if (truth(exec.env->get("_key_open"))) return Outcome::ok();
                exec.env->set("_key_open", Value(true));
                exec.env->set("_key_buf", Value(""));
            }
            if (exec.host.key_start) exec.host.key_start();
            return Outcome::ok();
        }
        case StmtKind::KEY_READ: {
            Value keys;
            if (exec.host.key_read) {
                keys = exec.host.key_read();
            } else {
                auto guard = exec.lock();
                keys = exec.env->get("_key_buf", Value(""));
            }
            auto guard = exec.lock();
            exec.env->set(text_or_empty(node.get("name")), valid_text(std::move(keys)));
            // Emptied after the read, so the next one does not return the same keys again.
            exec.env->set("_key_buf", Value(""));
            return Outcome::ok();
        }
        default: {
            {
                // Closing drops unread keys and needs no earlier open: `key_stop` is called either
                // way.
                auto guard = exec.lock();
                exec.env->set("_key_open", Value(false));
                exec.env->set("_key_buf", Value(""));
            }
            if (exec.host.key_stop) exec.host.key_stop();
            return Outcome::ok();
        }
    }
}

// A bound of a random draw: a variable's value or digits, cut toward zero.
std::optional<mpz_class> random_bound(const Value& written, const Dict& env) {
    // A variable of this name wins over reading the text as digits. Written digits must be whole,
    // while a variable may hold a fraction.
    const std::string text = text_or_empty(written);
    Value v;
    if (const Value* variable = env.find(text)) {
        v = *variable;
    } else if (auto n = read_number(text); n && n->is_whole()) {
        v = *n;
    }
    if (v.is_bool()) return mpz_class(v.as_bool() ? 1 : 0);
    if (v.is_whole()) return to_mpz(v);
    // 2.9 gives 2 and -2.9 gives -2. Infinity and NaN have no whole part to convert, so they yield
    // no bound.
    if (v.is_fraction() && std::isfinite(v.as_fraction()))
        return mpz_class(std::trunc(v.as_fraction()));
    return std::nullopt;
}

// A whole number from lo to hi, both included, every value equally likely.
Value draw(const mpz_class& lo, const mpz_class& hi) {
    // One engine per thread, seeded at its first draw, so draws share no generator state between
    // threads.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    const auto small_lo = fits_int64(lo), small_hi = fits_int64(hi);
    if (small_lo && small_hi)
        return Value(std::uniform_int_distribution<std::int64_t>(*small_lo, *small_hi)(engine));
    thread_local gmp_randclass big_engine(gmp_randinit_default);
    // Runs once per thread, before the first big draw; unseeded, GMP's generator would repeat the
    // same sequence in each run.
    thread_local const bool seeded = (big_engine.seed(std::random_device{}()), true);
    (void)seeded;
    // `get_z_range` excludes its limit, hence the 1: from 10^20 to 10^20 + 2 the span is 3, the
    // offsets 0 to 2.
    const mpz_class span = hi - lo + 1;
    return from_mpz(lo + big_engine.get_z_range(span));
}

Outcome random_number(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    auto lo = random_bound(node.get("lo"), *exec.env);
    auto hi = random_bound(node.get("hi"), *exec.env);
    // Fails before anything is stored, so the target variable keeps its old value.
    if (!lo || !hi) return Outcome::error(std::string(msg::RANDOM_RANGE));
    // Bounds may come in either order: 10 and 1 draw from 1 to 10. `draw` relies on lo not
    // exceeding hi.
    if (*lo > *hi) std::swap(*lo, *hi);
    exec.env->set(text_or_empty(node.get("name")), draw(*lo, *hi));
    return Outcome::ok();
}

}  // namespace

// Kinds not named here go to `keyboard`, which in turn treats what it does not name as a close, so
// a new kind needs its own case.
Outcome exec_device(const Node& node, Exec& exec) {
    switch (node.kind()) {
        case StmtKind::MUSIC:
            return music(node, exec);
        case StmtKind::INPUT:
            return input(node, exec);
        case StmtKind::BM_RAND:
            return random_number(node, exec);
        default:
            return keyboard(node, exec);
    }
}

}  // namespace vok
