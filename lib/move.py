"""VOK's own `move` statement library.

Once loaded, a library named `move` answers every move statement of the process (`/m/`,
`sm:/m/`, `/sm/`). This one moves exactly as the language does without it: an instant move
puts the object at its target at once; a glide leaves the object where it is and hands the
host a move record, which the workbench plays smoothly after the run.
"""

import math

X_LIMIT = 240
Y_LIMIT = 180
ENTITY_MISSING = "Entity missing. 实体缺失（找不到这东西）。"


def _number(value):
    """A coordinate as written: a number, or a text holding one; anything else is 0."""
    if isinstance(value, bool):
        return 1 if value else 0
    if isinstance(value, (int, float)):
        number = value
    else:
        try:
            number = float(str(value).strip())
        except ValueError:
            return 0
    if not math.isfinite(number):
        return 0
    return int(max(-1e15, min(1e15, number)))


def _coordinate(written, env):
    """A number, or the value of the variable a text names; 0 for an unknown variable."""
    if isinstance(written, str):
        if written not in env:
            return 0
        written = env[written]
    return _number(written)


def _clamp(value, limit):
    return max(-limit, min(limit, value))


def execute(stmt, env, registry, moves):
    name = stmt.name
    x = _clamp(_coordinate(stmt.get("x"), env), X_LIMIT)
    y = _clamp(_coordinate(stmt.get("y"), env), Y_LIMIT)
    record = next((r for r in registry if r.get("name") == name), None)
    if record is None:
        return f"{ENTITY_MISSING} 找不到名为 '{name}' 的按钮，无法移动"
    if not stmt.get("smooth"):
        record["x"] = x
        record["y"] = y
        return None
    moves.append({"name": name, "x": x, "y": y, "smooth": True,
                  "duration": stmt.get("duration")})
    return None
