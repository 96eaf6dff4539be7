#include "python/python_embed.h"

#include <pybind11/embed.h>

#include <atomic>

#include "python/python_interrupt.h"

namespace vok::python {

namespace {

enum class State { not_started, running, unavailable };

std::atomic<State> state{State::not_started};
Globals* the_globals = nullptr;  // created once, never freed: Python outlives every owner

bool ok(const PyStatus& status) {
    return PyStatus_Exception(status) == 0;
}

// UTF-8 mode makes file names and texts UTF-8 whatever the process locale, without changing
// the locale under the host's feet.
bool preinitialize() {
    PyPreConfig pre;
    PyPreConfig_InitIsolatedConfig(&pre);
    pre.utf8_mode = 1;
    return ok(Py_PreInitialize(&pre));
}

// Debian's Python by its own path and prefix, so that neither another python3 on the PATH nor
// a PYTHONHOME meant for it decides which standard library we run.
bool configure(PyConfig& config) {
    PyConfig_InitIsolatedConfig(&config);
    config.isolated = 0;
    config.use_environment = 1;          // PYTHONPATH still adds search folders
    config.user_site_directory = 1;      // packages installed with pip --user
    config.install_signal_handlers = 0;  // Ctrl+C belongs to the host
    config.write_bytecode = 0;           // never litter a lib folder with __pycache__
    config.buffered_stdio = 0;           // a library's print() is not lost: we never finalize
    return ok(PyConfig_SetBytesString(&config, &config.program_name, VOK_PYTHON_EXECUTABLE)) &&
           ok(PyConfig_SetBytesString(&config, &config.home, VOK_PYTHON_HOME));
}

void make_globals() {
    auto* made = new Globals;
    const py::module_ abc = py::module_::import("collections.abc");
    const py::module_ numbers = py::module_::import("numbers");
    made->mapping = abc.attr("Mapping");
    made->sequence = abc.attr("Sequence");
    made->integral = numbers.attr("Integral");
    made->real = numbers.attr("Real");
    the_globals = made;  // the views module below reads the ABCs
    made->views = make_views_module();
    made->loading = make_loading_module();
    make_sleep_interruptible();
}

bool start() {
    if (!preinitialize()) return false;
    PyConfig config;
    if (!configure(config)) {
        PyConfig_Clear(&config);
        return false;
    }
    try {
        py::initialize_interpreter(&config, 0, nullptr, false);
    } catch (...) {
        return false;
    }
    bool ready = false;
    try {
        make_globals();
        ready = true;
    } catch (...) {
        PyErr_Clear();
    }
    PyEval_SaveThread();  // from now on every caller takes the GIL for itself
    return ready;
}

}  // namespace

bool ensure_started() {
    if (state == State::not_started) state = start() ? State::running : State::unavailable;
    return state == State::running;
}

bool started() {
    return state == State::running;
}

Globals& globals() {
    return *the_globals;
}

PyRef::~PyRef() {
    if (!object_) return;
    if (!Py_IsInitialized()) {
        (void)object_.release();
        return;
    }
    py::gil_scoped_acquire gil;
    object_ = py::object();
}

}  // namespace vok::python
