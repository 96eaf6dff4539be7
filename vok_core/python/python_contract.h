// The library contract for libraries written in Python: a module's `parse_line` and `execute`
// as the registry's parser and executor.
//
// parse_line(text, line, sm_imported) answers a pair: a mapping describes a statement (keys are
// texts and become its fields), otherwise the second item may be an error text. Anything else,
// and a parse_line that raises, declines the line.
//
// execute(stmt, env, registry, moves, output) — and execute(stmt, env, registry, moves) for the
// `move` hook — gets live views (python_views.h) and answers None (success), a text (an error,
// even when empty), or a (line, message) pair (a ready diagnostic); any other answer is an
// error with its str() as the text. An exception it raises is thrown on as std::runtime_error
// whose what() is Python's last traceback line, e.g. "ZeroDivisionError: division by zero".
#pragma once

#include "python/python_embed.h"
#include "vok/library.h"

namespace vok::python {

LibParser make_parser(PyRefPtr parse_line);
LibExecutor make_executor(PyRefPtr execute);

}  // namespace vok::python
