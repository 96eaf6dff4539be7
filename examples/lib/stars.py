"""stars: a statement library that adds one new statement, stars(N).

    import stars
    stars(5)              prints ★★★★★
    n = 3
    stars(n) c=33         prints ★★★ in yellow (colours 30 to 37)

A statement library is a Python file lib/<name>.py. VOK asks its parse_line about every line
of a program that imported it (and that no built-in statement took), and runs the statements
it made with its execute. This one also keeps a running count in the program variable
stars_total.
"""

import re

_STARS = re.compile(r"^stars\(\s*(\d+|[A-Za-z_][A-Za-z0-9_]*)\s*\)\s*(?:c=(3[0-7]))?$")
_MOST = 100


def parse_line(text, line, sm_imported):
    """Answers a pair: (statement description, None), (None, error text) or (None, None)."""
    match = _STARS.match(text)
    if match:
        colour = int(match.group(2)) if match.group(2) else None
        # No "type": the statement is a LIB_NODE, which VOK hands to execute below.
        return {"count": match.group(1), "color": colour}, None
    if text.startswith("stars"):
        return None, "写法是 stars(数量)，例如 stars(5) 或 stars(n) c=33"
    return None, None


def _count(stmt, env):
    """The number of stars, or an error text."""
    count = stmt.count
    if not count.isdigit():
        if count not in env:
            return "stars(%s) 里的 %s 还没有赋值" % (count, count)
        count = env[count]
    if isinstance(count, str) and count.isdigit():
        count = int(count)
    if isinstance(count, bool) or not isinstance(count, int) or not 1 <= int(count) <= _MOST:
        return "stars 的数量要是 1 到 %d 的整数（现在是 %s）" % (_MOST, count)
    return int(count)


def _show(env, output, text, colour):
    """Prints like print(): into the run's output, and live through the host when it listens."""
    output.append((text, colour))
    live = env.get("_print_cb")
    if callable(live):
        live(text, colour)


def execute(stmt, env, registry, moves, output):
    """Runs one stars(N) statement: None on success, or an error text for the child."""
    count = _count(stmt, env)
    if isinstance(count, str):
        return count
    _show(env, output, "★" * count, stmt.color)
    env["stars_total"] = env.get("stars_total", 0) + count
    return None
