/*
 * Finds a library by name, loads it through Python and registers its functions. The C entry calls
 * `load_library`, which checks the name, gathers the search places and starts the interpreter.
 * Under the GIL it then tries library files in the base folders, Python's import system and the
 * archives, in that order. The module found is wrapped as parser, executor and owner, and these
 * are registered after the GIL is released. Failure at any stage comes back as a plain false,
 * without a reason.
 */
#include "python/python_loader.h"

#include <pybind11/embed.h>

#include <cctype>
#include <optional>

#include "libraries/library_registry.h"
#include "libraries/python_search.h"
#include "platform/shared_library.h"
#include "python/python_contract.h"
#include "python/python_embed.h"
#include "python/python_interrupt.h"
#include "python/python_values.h"
#include "vok/library.h"

namespace vok::python {

namespace {

namespace fs = std::filesystem;

// The steps that are Python's business: running a file as a module, the import system, and
// reading a zip archive into a temporary file.
constexpr const char* LOADING = R"PY(
import importlib, importlib.machinery, importlib.util, os, sys


def load_file(module_name, path):
    if path.endswith(".pyc"):
        loader = importlib.machinery.SourcelessFileLoader(module_name, path)
    else:
        loader = importlib.machinery.SourceFileLoader(module_name, path)
    spec = importlib.util.spec_from_file_location(module_name, path, loader=loader)
    module = importlib.util.module_from_spec(spec)
    sys.modules[module_name] = module
    try:
        loader.exec_module(module)
    except BaseException:
        sys.modules.pop(module_name, None)
        raise
    return module


_added_to_path = set()


# The folders go after the usual entries, in this call's order: a host may name other folders
# for each program, so those added for an earlier one move behind the folders named now.
def import_from_package(name, folders):
    for folder in folders:
        if folder in _added_to_path and folder in sys.path:
            sys.path.remove(folder)
        if folder not in sys.path:
            sys.path.append(folder)
            _added_to_path.add(folder)
    package = sys.modules.get("lib")
    if package is not None and getattr(package, "__file__", None) is None:
        del sys.modules["lib"]  # a namespace package: see folders made since it was imported
    importlib.invalidate_caches()
    return importlib.import_module("lib." + name)


def load_from_archive(module_name, archive, name):
    import tempfile, zipfile  # only a mobile build has archives: keep them out of start-up
    with zipfile.ZipFile(archive) as z:
        present = set(z.namelist())
        members = [m for m in ("lib/%s.pyc" % name, "lib/%s.py" % name) if m in present]
        if not members:
            return None
        data = z.read(members[0])
    handle, path = tempfile.mkstemp(suffix=os.path.splitext(members[0])[1])
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
        return load_file(module_name, path)
    finally:
        try:
            os.remove(path)
        except OSError:
            pass
)PY";

// What one module gives the registry. A module without a callable `parse_line` or `execute` leaves
// that part as it was default-made. The untyped `module` pointer really owns a PyRef, and the
// shared_ptr remembers how to destroy it, so the last owner still takes the GIL.
struct LibraryParts {
    LibParser parser;
    LibExecutor executor;
    std::shared_ptr<void> module;
};

// The name becomes part of module names, archive member names and the import "lib." + name, so
// separators and dots are refused: "my-lib_2" passes, "a/b" and "a.b" do not.
bool is_library_name(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// UTF-8 whatever the system's own path characters (wide on Windows).
py::object path_text(const fs::path& path) {
    const std::u8string text = path.u8string();
    return python_text(std::string(text.begin(), text.end()));
}

// Gives a null object, not None, when the attribute is missing or cannot be called, so that
// callers can test the result in an `if`.
py::object callable_attribute(const py::object& module, const char* name) {
    py::object found = py::getattr(module, name, py::none());
    return PyCallable_Check(found.ptr()) ? found : py::object();
}

LibraryParts parts_of(const py::object& module) {
    LibraryParts parts;
    if (py::object parse_line = callable_attribute(module, "parse_line"))
        parts.parser = make_parser(std::make_shared<PyRef>(parse_line));
    if (py::object execute = callable_attribute(module, "execute"))
        parts.executor = make_executor(std::make_shared<PyRef>(execute));
    parts.module = std::make_shared<PyRef>(module);
    return parts;
}

// A step whose failure only means "not here".
template <class Step>
std::optional<py::object> attempt(Step step) {
    try {
        py::object module = step();
        // None counts as not found, which is how `load_from_archive` reports an archive without
        // the library.
        if (!module.is_none()) return module;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<LibraryParts> find_library(const std::string& name, const SearchPlaces& places) {
    py::gil_scoped_acquire gil;
    InterruptWatch interrupt(library_interrupt_flag());  // a library's top level may run long
    try {
        const py::object& loading = globals().loading;
        // The prefix keeps files loaded by path apart from ordinary modules in sys.modules: a
        // library called "json" is entered as "vok_lib_json" and leaves the standard one in place.
        const py::object module_name = python_text("vok_lib_" + name);
        for (const fs::path& base : places.bases) {
            const auto file = library_file(base, name);
            if (!file) continue;
            // A file that fails while loading ends the search: the exception leaves here.
            return parts_of(loading.attr("load_file")(module_name, path_text(*file)));
        }
        // Reached only when no base folder held a file for the name. All the folders go over in
        // one call because the helper arranges sys.path in their order.
        py::list folders;
        for (const fs::path& base : places.bases)
            folders.append(path_text(base));
        // Unlike a file that fails to load, a failing import does not end the search; the archives
        // are still tried.
        if (auto module = attempt(
                [&] { return loading.attr("import_from_package")(python_text(name), folders); }))
            return parts_of(*module);
        // Each archive has its own attempt, so one that cannot be read is passed over for the
        // next. Inside an archive a .pyc wins over a .py.
        for (const fs::path& archive : places.archives)
            if (auto module = attempt([&] {
                    return loading.attr("load_from_archive")(module_name, path_text(archive),
                                                             python_text(name));
                }))
                return parts_of(*module);
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

// Builds the module object by hand and does not enter it in sys.modules. The helper functions keep
// its dictionary as their globals, so `_added_to_path` lives as long as they do and remembers
// folders between loads.
py::object make_loading_module() {
    py::object loading = py::module_::import("types").attr("ModuleType")("_vok_loading");
    loading.attr("__builtins__") = py::module_::import("builtins");
    py::exec(LOADING, loading.attr("__dict__"));
    return loading;
}

bool load_library(const std::string& name, std::span<const fs::path> folders) {
    // The name is checked before the interpreter is started, so a refused name does not cost a
    // Python start.
    if (!is_library_name(name)) return false;
    const SearchPlaces places = library_search_places(folders);
    // `ensure_started` must run under the registry lock, so whoever calls this function has to
    // hold it.
    if (!ensure_started()) return false;
    std::optional<LibraryParts> found = find_library(name, places);
    if (!found) return false;
    // Registered without the GIL: nobody waits for a lock while holding it.
    register_lib(name, std::move(found->parser), std::move(found->executor),
                 std::move(found->module));
    return true;
}

}  // namespace vok::python

// The plugin's one exported symbol; everything else in it is hidden.
extern "C" VOK_PLUGIN_EXPORT bool vok_python_load_library(const char* name,
                                                          const std::filesystem::path* folders,
                                                          std::size_t count) {
    try {
        // The folders are only borrowed: `folders` must point to `count` paths that live until the
        // call returns.
        return vok::python::load_library(name, {folders, count});
    } catch (...) {  // nothing may unwind into the core through a C entry
        return false;
    }
}
