// Values crossing between VOK and Python, both ways, with their kind intact.
//
// To Python: none, true/false, whole numbers of any size, fractions and texts become None, bool,
// int, float and str; lists, mappings, statements, statement lists and host callbacks become
// live views of the very VOK objects (python_views.h), so a change made in Python is the
// program's change. To VOK: the same kinds back; a view gives back the object it shows; a
// Python list, tuple or other sequence becomes a new VOK list and a Python mapping a new VOK
// mapping (keys must be texts); a Python callable becomes a callback. Anything else is refused
// with a TypeError the library can catch.
//
// Every function here needs the GIL.
#pragma once

#include <string>
#include <string_view>

#include "model/memory_meter.h"
#include "python/python_embed.h"
#include "vok/host.h"
#include "vok/value.h"

namespace vok::python {

// Lists, mappings and statements become views that hold `lock` for every access.
py::object to_python(const Value& value, const RunLock& lock = {});
// Throws a Python error (as a pybind11 exception) for what VOK cannot hold.
Value to_vok(py::handle object);
// The same, charging the texts, lists and mappings it makes to the run as `what` grows: for a
// value about to join the program's objects. Over the budget it throws MemoryExhausted, which
// Python sees as a MemoryError.
Value to_vok(py::handle object, Growth what);
// What grows when `object` joins a mapping or a statement: a text, or else a list.
Growth growth_of(py::handle object);

// A Python str from UTF-8 text; bytes that are not UTF-8 survive the round trip.
py::object python_text(std::string_view text);
// The UTF-8 text of a Python str.
std::string text_of(py::handle str);
// The text of any object, as str() gives it; empty when even that fails.
std::string str_of(py::handle object);

// A Python exception as Python prints its last line: "ZeroDivisionError: division by zero".
std::string exception_text(const py::error_already_set& error);

}  // namespace vok::python
