// The embedded CPython that runs user statement libraries.
//
// The interpreter starts on the first import of a user library, never before, so a program
// without one pays nothing for it. Once started it is never finalized: runs and click handlers
// live on threads the host does not join, and tearing Python down under one of them would crash
// the process; the operating system reclaims it at exit.
//
// Lock order: the registry lock (or a run's host lock) first, then the GIL. Code holding the GIL
// never waits for any other lock; it releases the GIL before it calls back into the host.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

namespace vok::python {

namespace py = pybind11;

// Starts the interpreter once and leaves the GIL released. False when Python cannot run here;
// later calls then answer false at once. Call it under the registry lock.
bool ensure_started();

// True once the interpreter runs (for tests and measurements).
bool started();

// What the bridge keeps from Python for the life of the process. Touch it only with the GIL.
struct Globals {
    py::module_ views;    // the view classes (python_views.cpp)
    py::object loading;   // the loading helpers (python_loader.cpp)
    py::object mapping;   // collections.abc.Mapping
    py::object sequence;  // collections.abc.Sequence
    py::object integral;  // numbers.Integral
    py::object real;      // numbers.Real
};
Globals& globals();

// The bridge's two private modules, built once while the interpreter starts (GIL held).
py::module_ make_views_module();   // python_views.cpp
py::object make_loading_module();  // python_loader.cpp

// A Python object owned from C++ code that may drop it on any thread: the last owner takes the
// GIL to let it go. Shared through shared_ptr by library entries and statement callbacks.
class PyRef {
  public:
    explicit PyRef(py::object object) : object_(std::move(object)) {}
    ~PyRef();
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    const py::object& get() const { return object_; }

  private:
    py::object object_;
};
using PyRefPtr = std::shared_ptr<PyRef>;

}  // namespace vok::python
