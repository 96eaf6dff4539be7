#include "python/python_streams.h"

#include <Python.h>

#include <cstdio>

namespace vok::python {

void flush_host_output() {
    std::fflush(stdout);
}

void flush_python_output() {
    PyObject* out = PySys_GetObject("stdout");  // borrowed
    if (!out || out == Py_None) return;
    PyObject* done = PyObject_CallMethod(out, "flush", nullptr);
    if (done)
        Py_DECREF(done);
    else
        PyErr_Clear();  // a library's own stream that cannot flush is its own affair
}

}  // namespace vok::python
