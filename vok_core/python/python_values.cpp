#include "python/python_values.h"

#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "model/bigint.h"
#include "model/list_cycles.h"
#include "model/messages.h"
#include "model/text.h"
#include "python/python_views.h"

namespace vok::python {

namespace {

// Deeper nesting than this is refused rather than risking the thread's stack.
constexpr int MAX_DEPTH = 500;

// Takes over a new reference from the C API. Null means the call failed with a Python error
// pending, which is thrown, so pass no null without one.
py::object steal(PyObject* object) {
    if (!object) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(object);
}

// Hexadecimal keeps Python's limit on long decimal conversions out of the way.
py::object big_to_python(const Value& whole) {
    const std::string hex = to_mpz(whole).get_str(16);
    return steal(PyLong_FromString(hex.c_str(), nullptr, 16));
}

Value whole_to_vok(py::handle integer) {
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
    if (small == -1 && PyErr_Occurred()) throw py::error_already_set();
    // On overflow the call returns -1 without a Python error, so control gets past the check above
    // and the number goes through hexadecimal: -2**64 is "-0x10000000000000000", cut after 3
    // characters, read and negated.
    if (overflow == 0) return Value(static_cast<std::int64_t>(small));
    std::string hex = text_of(steal(PyNumber_ToBase(integer.ptr(), 16)));  // "-0x…" or "0x…"
    const bool negative = hex.starts_with('-');
    mpz_class big(hex.substr(negative ? 3 : 2), 16);
    return from_mpz(negative ? mpz_class(-big) : big);
}

Value fraction_to_vok(py::handle real) {
    const double value = PyFloat_AsDouble(real.ptr());
    if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return Value(value);
}

bool is_instance(py::handle object, const py::object& type) {
    const int answer = PyObject_IsInstance(object.ptr(), type.ptr());
    if (answer < 0) throw py::error_already_set();
    return answer == 1;
}

// bytes, bytearray and memoryview count as sequences in Python too; left out here, they end in
// convert's TypeError instead of becoming lists of numbers.
bool is_plain_sequence(py::handle object) {
    return !PyUnicode_Check(object.ptr()) && !PyBytes_Check(object.ptr()) &&
           !PyByteArray_Check(object.ptr()) && !PyMemoryView_Check(object.ptr()) &&
           is_instance(object, globals().sequence);
}

// One conversion to VOK: remembers the containers it made, so a Python list that holds itself
// becomes a VOK list that holds itself, and a container met twice stays one object.
class ToVok {
  public:
    explicit ToVok(std::optional<Growth> charged = std::nullopt) : charged_(charged) {}

    Value convert(py::handle object) {
        PyObject* raw = object.ptr();
        if (object.is_none()) return Value();
        if (PyBool_Check(raw)) return Value(raw == Py_True);
        if (PyLong_Check(raw)) return whole_to_vok(object);
        if (PyFloat_Check(raw)) return Value(PyFloat_AS_DOUBLE(raw));
        if (PyUnicode_Check(raw)) return text(object);
        if (auto behind = value_behind(object)) return *behind;
        if (auto it = made_.find(raw); it != made_.end()) return it->second;
        if (PyDict_Check(raw) || is_instance(object, globals().mapping)) return mapping(object);
        if (PyList_Check(raw) || PyTuple_Check(raw) || is_plain_sequence(object))
            return sequence(object);
        if (is_instance(object, globals().integral))
            return whole_to_vok(steal(PyNumber_Index(raw)));
        if (is_instance(object, globals().real)) return fraction_to_vok(object);
        if (PyCallable_Check(raw)) return callable(object);
        throw py::type_error(msg::python_unknown_value(Py_TYPE(raw)->tp_name));
    }

  private:
    void charge(std::size_t bytes) const {
        if (charged_) charge_memory(bytes, *charged_);
    }

    Value text(py::handle str) {
        std::string made = text_of(str);
        charge(made.size());
        return Value(std::move(made));
    }

    // Counts one level for the life of a sequence() or mapping() call: level 500 is accepted, 501
    // refused. A constructor that throws gets no destructor call, so it takes its own step back
    // first.
    struct Deeper {
        explicit Deeper(int& depth) : depth_(depth) {
            if (++depth_ > MAX_DEPTH) {
                --depth_;
                throw py::value_error(std::string(msg::PYTHON_TOO_DEEP));
            }
        }
        ~Deeper() { --depth_; }
        int& depth_;
    };

    Value sequence(py::handle object) {
        Deeper deeper(depth_);
        const py::list items(py::reinterpret_borrow<py::object>(object));
        charge(sizeof(List) + items.size() * sizeof(Value));
        auto list = std::make_shared<List>();
        made_.emplace(object.ptr(), Value(list));
        list->reserve(items.size());
        for (py::handle item : items)
            list->push_back(convert(item));
        if (std::any_of(list->begin(), list->end(), [](const Value& v) { return v.is_list(); }))
            note_list_in_list(list);
        return Value(list);
    }

    Value mapping(py::handle object) {
        Deeper deeper(depth_);
        const py::list keys(py::reinterpret_borrow<py::object>(object));
        charge(sizeof(Dict) + keys.size() * sizeof(Value));
        auto dict = std::make_shared<Dict>();
        made_.emplace(object.ptr(), Value(dict));
        for (py::handle key : keys) {
            if (!PyUnicode_Check(key.ptr()))
                throw py::type_error(std::string(msg::PYTHON_KEY_NOT_TEXT));
            std::string name = text_of(key);
            charge(name.size());
            dict->set(name, convert(object[key]));
        }
        return Value(dict);
    }

    static Value callable(py::handle function) {
        auto ref = std::make_shared<PyRef>(py::reinterpret_borrow<py::object>(function));
        return Value::callable([ref](std::span<const Value> args) -> Value {
            py::gil_scoped_acquire gil;
            try {
                py::tuple python_args(args.size());
                for (std::size_t i = 0; i < args.size(); ++i)
                    python_args[i] = to_python(args[i]);
                const py::object answer = ref->get()(*python_args);
                rethrow_if_memory_exhausted();  // the function may have caught it
                return to_vok(answer);
            } catch (const py::error_already_set& e) {
                rethrow_if_memory_exhausted();
                throw std::runtime_error(exception_text(e));
            }
        });
    }

    std::optional<Growth> charged_;
    std::unordered_map<PyObject*, Value> made_;
    int depth_ = 0;
};

}  // namespace

py::object to_python(const Value& value, const RunLock& lock) {
    switch (value.kind()) {
        case Value::Kind::none:
            return py::none();
        case Value::Kind::boolean:
            return py::bool_(value.as_bool());
        case Value::Kind::whole:
            return steal(PyLong_FromLongLong(value.as_small()));
        case Value::Kind::big:
            return big_to_python(value);
        case Value::Kind::fraction:
            return steal(PyFloat_FromDouble(value.as_fraction()));
        case Value::Kind::text:
            return python_text(value.text());
        case Value::Kind::list:
            return value.list_ptr() ? list_view(value.list_ptr(), lock) : py::none();
        case Value::Kind::dict:
            return value.dict_ptr() ? dict_view(value.dict_ptr(), lock) : py::none();
        case Value::Kind::node:
            return value.node() ? statement_view(value.node(), lock) : py::none();
        case Value::Kind::node_list:
            return value.node_list() ? statement_list_view(value.node_list(), lock) : py::none();
        case Value::Kind::callable:
            return callback_view(value);
    }
    return py::none();
}

// Identity is kept within one call only: the same Python list passed in two calls gives two VOK
// lists.
Value to_vok(py::handle object) {
    return ToVok().convert(object);
}

Value to_vok(py::handle object, Growth what) {
    return ToVok(what).convert(object);
}

Growth growth_of(py::handle object) {
    return PyUnicode_Check(object.ptr()) ? Growth::text : Growth::list;
}

py::object python_text(std::string_view text) {
    return steal(
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape"));
}

// `str` must be a Python str. A surrogate such as U+DC80 becomes byte 0x80 again, but U+D800 fails
// the first encoding and comes out as "?" through the second.
std::string text_of(py::handle str) {
    PyObject* bytes = PyUnicode_AsEncodedString(str.ptr(), "utf-8", "surrogateescape");
    if (!bytes) {  // a lone surrogate that no byte stands for
        PyErr_Clear();
        bytes = PyUnicode_AsEncodedString(str.ptr(), "utf-8", "replace");
    }
    const py::object owned = steal(bytes);
    // Escaped surrogates a library made up may spell invalid UTF-8, which VOK texts never hold.
    return text::to_valid_utf8(std::string_view(PyBytes_AS_STRING(bytes),
                                                static_cast<std::size_t>(PyBytes_GET_SIZE(bytes))));
}

std::string str_of(py::handle object) {
    PyObject* str = PyObject_Str(object.ptr());
    if (!str) {
        PyErr_Clear();
        return {};
    }
    return text_of(steal(str));
}

std::string exception_text(const py::error_already_set& error) {
    std::string name = "Exception";
    if (error.type()) {
        const py::object type_name = py::getattr(error.type(), "__name__", py::none());
        if (PyUnicode_Check(type_name.ptr())) name = text_of(type_name);
    }
    const std::string detail = error.value() ? str_of(error.value()) : std::string();
    // `raise ValueError()` has no detail and gives "ValueError" with no colon.
    return detail.empty() ? name : name + ": " + detail;
}

}  // namespace vok::python
