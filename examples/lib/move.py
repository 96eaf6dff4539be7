"""move: a statement library that takes over every move statement.

Once any program in the process has imported a library named move, VOK hands it every
/m/, sm:/m/ and /sm/ statement instead of moving the object itself, with four arguments
(no output list). This one turns every move into a glide, so objects never jump:

    /m/cat/x=100/y=0        glides there in 0.3 seconds
    sm:/m/cat/x=0/y=0       glides as usual, as long as the wait(…) right after it

The glides are move records; the host plays them one after another once the run is over.
The library has no parse_line, so it adds no statement of its own.
"""

QUICK = 0.3
HALF_WIDTH, HALF_HEIGHT = 240, 180


def _coordinate(value, env):
    """A move's x or y: a number, or the name of a variable holding one; 0 otherwise."""
    if isinstance(value, str):
        value = env.get(value, 0)
    try:
        return int(float(value))
    except (TypeError, ValueError, OverflowError):
        return 0


def _inside(value, half):
    return max(-half, min(half, value))


def execute(stmt, env, registry, moves):
    """None on success, or an error text that stops the run at the move's line."""
    if not any(record["name"] == stmt.name for record in registry):
        return "找不到名为 '%s' 的东西，没法让它滑过去" % stmt.name
    duration = stmt.get("duration") if stmt.smooth else QUICK
    moves.append({
        "name": stmt.name,
        "x": _inside(_coordinate(stmt.x, env), HALF_WIDTH),
        "y": _inside(_coordinate(stmt.y, env), HALF_HEIGHT),
        "smooth": True,
        "duration": duration,
    })
    return None
