#include "python/python_views.h"

#include <pybind11/embed.h>

#include <algorithm>
#include <vector>

#include "model/list_cycles.h"
#include "model/memory_meter.h"
#include "model/messages.h"
#include "python/python_sequences.h"
#include "python/python_values.h"
#include "vok/printing.h"

namespace vok::python {

namespace {

// Every view keeps the lock of the run whose objects it shows, and holds it for each access.
struct ListView {
    ListPtr list;
    RunLock lock;
    Growth grows;
};
struct DictView {
    DictPtr dict;
    RunLock lock;
};
struct StatementView {
    // Owns the statement when `lease` is null; with a lease it is a bare address inside a
    // shared_ptr that owns nothing (see statement_view).
    NodePtr node;
    LeasePtr lease;  // set when the statement is only lent for one call
    RunLock lock;
};
struct StatementListView {
    NodeListPtr list;
    RunLock lock;
};
struct OutputView {
    // Not owned: the pointer may be followed only while `lease` is valid, which is why the
    // handlers go through output_of.
    Output* output;
    LeasePtr lease;
    RunLock lock;
};
struct CallbackView {
    Value callback;
};

// Holds a view's run lock for one access. Waits for it with the GIL released: the run's thread
// takes the lock before the GIL (when it lets go of a Python object), so waiting with the GIL
// held could leave both threads waiting for each other. The lock is recursive, so Python code
// that an access sets off (a finalizer, an __index__) may use views again.
class Guard {
  public:
    explicit Guard(const RunLock& lock) : lock_(lock.get()) {
        // An empty lock means there is nothing to guard. A free lock, or one this thread already
        // holds, is normally taken at once, so the GIL is given up only when there is a real wait.
        if (!lock_ || lock_->try_lock()) return;
        // `released` ends with this constructor, after the mutex is taken, so the GIL comes back
        // second: the same order as in the run's thread.
        py::gil_scoped_release released;
        lock_->lock();
    }
    ~Guard() {
        if (lock_) lock_->unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    RunMutex* lock_;
};

// A null lease means the view owns its statement, and passes. Otherwise a view that a library kept
// past its call gets a ValueError here, before its pointer is followed.
void check(const LeasePtr& lease) {
    if (lease && !lease->valid) throw py::value_error(std::string(msg::PYTHON_VIEW_EXPIRED));
}

// Call it with the Guard already held: waiting for the lock lets other threads run, so a lease
// checked before the wait could have ended by the time the node is used. The reference is for that
// one access and must not be kept.
Node& node_of(const StatementView& view) {
    check(view.lease);
    return *view.node;
}

Output& output_of(const OutputView& view) {
    check(view.lease);
    return *view.output;
}

// What growing a list by `added` items costs the run, the figure the interpreter's own append
// charges: a full list doubles. Throws MemoryExhausted over the budget, so call it before the
// list changes; under the view's Guard is safe, the lock is let go as the exception leaves.
void charge_room(const ListView& v, std::size_t added) {
    const List& items = *v.list;
    if (items.size() + added > items.capacity())
        charge_memory((2 * items.capacity() + added) * sizeof(Value), v.grows);
}

// A new entry in a mapping or a statement's fields.
Value charged_entry(std::string_view key, py::handle value) {
    const Growth what = growth_of(value);
    charge_memory(key.size() + sizeof(Value), what);
    return to_vok(value, what);
}

[[noreturn]] void raise_key_error(py::handle key) {
    // The key object itself becomes the exception's argument, as with a dict, so `e.args[0]` is
    // the key and not a text about it.
    PyErr_SetObject(PyExc_KeyError, key.ptr());
    throw py::error_already_set();
}

// --- List -----------------------------------------------------------------------------

void bind_list(py::module_& m) {
    py::class_<ListView>(m, "List")
        .def("__len__",
             [](const ListView& v) {
                 Guard guard(v.lock);
                 return v.list->size();
             })
        .def("__getitem__",
             [](const ListView& v, py::handle index) -> py::object {
                 const auto item = [&v](const Value& value) { return to_python(value, v.lock); };
                 Guard guard(v.lock);
                 if (is_slice(index)) return get_slice(*v.list, index, item);
                 return item((*v.list)[position(index, v.list->size())]);
             })
        .def("__setitem__",
             [](const ListView& v, py::handle index, py::handle value) {
                 if (is_slice(index)) {
                     auto items = converted<Value>(
                         value, [&v](py::handle item) { return to_vok(item, v.grows); });
                     Guard guard(v.lock);
                     const Slice s = slice_of(index, v.list->size());
                     if (s.step == 1 && items.size() > static_cast<std::size_t>(s.length))
                         charge_room(v, items.size() - static_cast<std::size_t>(s.length));
                     note_list_in_list(v.list);  // the new items may be lists
                     return set_slice(*v.list, index, std::move(items));
                 }
                 Value item = to_vok(value, v.grows);
                 Guard guard(v.lock);
                 if (item.is_list()) note_list_in_list(v.list);
                 std::swap((*v.list)[position(index, v.list->size())], item);
             })
        .def("__delitem__",
             [](const ListView& v, py::handle index) {
                 Guard guard(v.lock);
                 if (is_slice(index)) return delete_slice(*v.list, index);
                 v.list->erase(v.list->begin() +
                               static_cast<std::ptrdiff_t>(position(index, v.list->size())));
             })
        .def("insert",
             [](const ListView& v, py::handle index, py::handle value) {
                 Value item = to_vok(value, v.grows);
                 Guard guard(v.lock);
                 charge_room(v, 1);
                 if (item.is_list()) note_list_in_list(v.list);
                 const auto at = insert_position(index, v.list->size());
                 v.list->insert(v.list->begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
             })
        .def("append",
             [](const ListView& v, py::handle value) {
                 Value item = to_vok(value, v.grows);
                 Guard guard(v.lock);
                 charge_room(v, 1);
                 if (item.is_list()) note_list_in_list(v.list);
                 v.list->push_back(std::move(item));
             })
        .def("clear", [](const ListView& v) {
            List gone;  // let go of the items after the lock
            Guard guard(v.lock);
            gone.swap(*v.list);
        });
}

// --- Dict -----------------------------------------------------------------------------

std::optional<std::string> key_text(py::handle key) {
    // No error for a key of another type: reading and deleting treat it as missing (KeyError),
    // `in` answers False, and storing turns it into a TypeError.
    if (!PyUnicode_Check(key.ptr())) return std::nullopt;
    return text_of(key);
}

py::iterator keys_iterator(const std::vector<std::string>& keys,
                           std::initializer_list<std::string_view> first = {}) {
    // Python walks a finished list of keys, so the loop body may add or remove entries without
    // disturbing the loop; a key removed meanwhile is still delivered.
    py::list out;
    for (std::string_view key : first)
        out.append(python_text(key));
    for (const std::string& key : keys)
        out.append(python_text(key));
    return py::iter(out);
}

void bind_dict(py::module_& m) {
    py::class_<DictView>(m, "Dict")
        .def("__len__",
             [](const DictView& v) {
                 Guard guard(v.lock);
                 return v.dict->size();
             })
        .def("__getitem__",
             [](const DictView& v, py::handle key) {
                 const auto text = key_text(key);
                 Guard guard(v.lock);
                 const Value* found = text ? v.dict->find(*text) : nullptr;
                 if (!found) raise_key_error(key);
                 return to_python(*found, v.lock);
             })
        .def("__setitem__",
             [](const DictView& v, py::handle key, py::handle value) {
                 const auto text = key_text(key);
                 if (!text) throw py::type_error(std::string(msg::PYTHON_KEY_NOT_TEXT));
                 Value item = charged_entry(*text, value);
                 Guard guard(v.lock);
                 v.dict->set(*text, std::move(item));
             })
        .def("__delitem__",
             [](const DictView& v, py::handle key) {
                 const auto text = key_text(key);
                 Guard guard(v.lock);
                 if (!text || !v.dict->erase(*text)) raise_key_error(key);
             })
        .def("__contains__",
             [](const DictView& v, py::handle key) {
                 const auto text = key_text(key);
                 Guard guard(v.lock);
                 return text && v.dict->contains(*text);
             })
        .def("__iter__", [](const DictView& v) {
            std::vector<std::string> keys;
            {
                Guard guard(v.lock);
                keys = v.dict->keys();
            }
            return keys_iterator(keys);
        });
}

// --- Statement ------------------------------------------------------------------------

bool is_fixed_key(std::string_view key) {
    return key == "type" || key == "line";
}

// nullopt means no such key and leaves the error to the caller: AttributeError for `s.name`,
// KeyError for `s["name"]`. A field that holds none is found and gives Python's None.
std::optional<py::object> statement_item(const StatementView& v, std::string_view key) {
    Guard guard(v.lock);
    const Node& node = node_of(v);
    if (key == "type") return python_text(node.type());
    if (key == "line") return py::int_(node.line());
    if (const Value* field = node.find(key)) return to_python(*field, v.lock);
    return std::nullopt;
}

void set_field(const StatementView& v, const std::string& key, py::handle value) {
    if (is_fixed_key(key)) throw py::type_error(std::string(msg::PYTHON_STATEMENT_FIXED));
    Value item = charged_entry(key, value);
    Guard guard(v.lock);
    node_of(v).set(key, std::move(item));
}

void bind_statement(py::module_& m) {
    py::class_<StatementView>(m, "Statement")
        .def_property_readonly("type",
                               [](const StatementView& v) {
                                   Guard guard(v.lock);
                                   return python_text(node_of(v).type());
                               })
        .def_property_readonly("line",
                               [](const StatementView& v) {
                                   Guard guard(v.lock);
                                   return node_of(v).line();
                               })
        .def("__getattr__",
             [](const StatementView& v, const std::string& name) {
                 // Python asks here only after ordinary lookup fails, so a field named like a
                 // method, say `keys`, is reached as `s["keys"]`. `type` and `line` are properties
                 // and are not looked up again.
                 auto item = is_fixed_key(name) ? std::nullopt : statement_item(v, name);
                 if (!item) throw py::attribute_error(name);
                 return *item;
             })
        .def("__setattr__", [](const StatementView& v, const std::string& name,
                               py::handle value) { set_field(v, name, value); })
        .def("__getitem__",
             [](const StatementView& v, py::handle key) {
                 const auto text = key_text(key);
                 auto item = text ? statement_item(v, *text) : std::nullopt;
                 if (!item) raise_key_error(key);
                 return *item;
             })
        .def("__setitem__",
             [](const StatementView& v, py::handle key, py::handle value) {
                 const auto text = key_text(key);
                 if (!text) throw py::type_error(std::string(msg::PYTHON_KEY_NOT_TEXT));
                 set_field(v, *text, value);
             })
        .def("__contains__",
             [](const StatementView& v, py::handle key) {
                 const auto text = key_text(key);
                 Guard guard(v.lock);
                 return text && (is_fixed_key(*text) || node_of(v).has(*text));
             })
        .def("__len__",
             [](const StatementView& v) {
                 Guard guard(v.lock);
                 // Counts `type` and `line` along with the fields, matching what `__iter__`
                 // delivers: a statement with 3 fields has length 5.
                 return 2 + node_of(v).fields().size();
             })
        .def("__iter__", [](const StatementView& v) {
            std::vector<std::string> keys;
            {
                Guard guard(v.lock);
                keys = node_of(v).fields().keys();
            }
            // The borrowed `items`, `values` and `__eq__` walk these keys and read each through
            // `__getitem__`, so what is listed here must be readable there.
            return keys_iterator(keys, {"type", "line"});
        });
}

// --- StatementList --------------------------------------------------------------------

void bind_statement_list(py::module_& m) {
    // No method here stores anything, so Python sees a read-only sequence. Iteration comes from
    // abc.Sequence, which counts up from 0 through `__getitem__` until position raises IndexError.
    // The items are views that own their statement and carry no lease.
    py::class_<StatementListView>(m, "StatementList")
        .def("__len__", [](const StatementListView& v) { return v.list->size(); })
        .def("__getitem__", [](const StatementListView& v, py::handle index) -> py::object {
            const auto view = [&v](const NodePtr& node) { return statement_view(node, v.lock); };
            if (is_slice(index)) return get_slice(*v.list, index, view);
            return view((*v.list)[position(index, v.list->size())]);
        });
}

// --- Output ---------------------------------------------------------------------------

py::object entry_to_python(const OutputEntry& entry) {
    // A tuple, because this is a copy: to change an entry a library assigns a new pair to
    // `out[i]`.
    return py::make_tuple(python_text(entry.text),
                          entry.color ? py::object(py::int_(*entry.color)) : py::none());
}

std::optional<int> colour_of(py::handle colour) {
    if (colour.is_none()) return std::nullopt;
    int overflow = 0;
    // True is an int to Python, so bools are ruled out by hand. Whatever is no proper int counts
    // as 0 and fails the range test below with the same ValueError: 31 passes, while 38, True,
    // "31" and 2**70 are refused.
    const long long code = PyLong_Check(colour.ptr()) && !PyBool_Check(colour.ptr())
                               ? PyLong_AsLongLongAndOverflow(colour.ptr(), &overflow)
                               : 0;
    if (overflow != 0 || code < 30 || code > 37)
        throw py::value_error(std::string(msg::PYTHON_OUTPUT_ENTRY));
    return static_cast<int>(code);
}

// A (text, colour) pair; a text that is no str is shown as VOK would print the value.
OutputEntry entry_from_pair(py::handle item) {
    const bool pair =
        (PyTuple_Check(item.ptr()) || PyList_Check(item.ptr())) && PySequence_Size(item.ptr()) == 2;
    if (!pair) throw py::type_error(std::string(msg::PYTHON_OUTPUT_ENTRY));
    const py::object text = item[py::int_(0)];
    const py::object colour = item[py::int_(1)];
    return {PyUnicode_Check(text.ptr()) ? text_of(text) : printed_form(to_vok(text)),
            colour_of(colour)};
}

// An entry about to join the output, charged as the interpreter charges a printed line.
OutputEntry entry_of(py::handle item) {
    OutputEntry entry = entry_from_pair(item);
    charge_memory(sizeof(OutputEntry) + entry.text.size(), Growth::output);
    return entry;
}

void bind_output(py::module_& m) {
    py::class_<OutputView>(m, "Output")
        .def("__len__",
             [](const OutputView& v) {
                 Guard guard(v.lock);
                 return output_of(v).size();
             })
        .def("__getitem__",
             [](const OutputView& v, py::handle index) -> py::object {
                 Guard guard(v.lock);
                 Output& out = output_of(v);
                 if (is_slice(index)) return get_slice(out, index, entry_to_python);
                 return entry_to_python(out[position(index, out.size())]);
             })
        .def("__setitem__",
             [](const OutputView& v, py::handle index, py::handle value) {
                 if (is_slice(index)) {
                     // One bad pair anywhere in the iterable refuses the whole assignment before
                     // the output is touched.
                     auto entries = converted<OutputEntry>(value, entry_of);
                     Guard guard(v.lock);
                     return set_slice(output_of(v), index, std::move(entries));
                 }
                 OutputEntry entry = entry_of(value);
                 Guard guard(v.lock);
                 Output& out = output_of(v);
                 out[position(index, out.size())] = std::move(entry);
             })
        .def("__delitem__",
             [](const OutputView& v, py::handle index) {
                 Guard guard(v.lock);
                 Output& out = output_of(v);
                 if (is_slice(index)) return delete_slice(out, index);
                 out.erase(out.begin() + static_cast<std::ptrdiff_t>(position(index, out.size())));
             })
        .def("insert",
             [](const OutputView& v, py::handle index, py::handle value) {
                 OutputEntry entry = entry_of(value);
                 Guard guard(v.lock);
                 Output& out = output_of(v);
                 const auto at = insert_position(index, out.size());
                 out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
             })
        .def("append",
             [](const OutputView& v, py::handle value) {
                 OutputEntry entry = entry_of(value);
                 Guard guard(v.lock);
                 output_of(v).push_back(std::move(entry));
             })
        .def("clear", [](const OutputView& v) {
            Guard guard(v.lock);
            output_of(v).clear();
        });
}

// --- Callback -------------------------------------------------------------------------

void bind_callback(py::module_& m) {
    py::class_<CallbackView>(m, "Callback")
        .def("__call__", [](const CallbackView& v, py::args args) {
            std::vector<Value> values;
            for (py::handle arg : args)
                values.push_back(to_vok(arg));
            // Declared outside the block so it can be converted with the GIL back. If the callback
            // throws, `release` takes the GIL again on the way out, before pybind11 turns the
            // exception into a Python one.
            Value result;
            {
                py::gil_scoped_release release;  // the host may block or take its own locks
                result = v.callback.callable().call(values);
            }
            return to_python(result);
        });
}

// Python's own list and dict behaviour, borrowed from the abstract base classes, and the
// registrations that make isinstance(view, collections.abc.Mapping) and the like true.
constexpr const char* FINISHING = R"PY(
import collections.abc as abc

_SEQUENCE = ("__contains__", "__iter__", "__reversed__", "index", "count")
_MUTABLE_SEQUENCE = _SEQUENCE + ("append", "extend", "pop", "remove", "reverse", "clear",
                                 "__iadd__")
_MAPPING = ("__contains__", "keys", "items", "values", "get", "__eq__")
_MUTABLE_MAPPING = _MAPPING + ("pop", "popitem", "clear", "update", "setdefault")


def _borrow(cls, base, names):
    for name in names:
        if name not in cls.__dict__:
            setattr(cls, name, getattr(base, name))
    base.register(cls)


def finish(m):
    lists = (list, m.List, m.Output, m.StatementList)

    def list_eq(self, other):
        return list(self) == list(other) if isinstance(other, lists) else NotImplemented

    def sort(self, *, key=None, reverse=False):
        self[:] = sorted(self, key=key, reverse=reverse)

    for cls in (m.List, m.Output):
        _borrow(cls, abc.MutableSequence, _MUTABLE_SEQUENCE)
    _borrow(m.StatementList, abc.Sequence, _SEQUENCE)
    _borrow(m.Dict, abc.MutableMapping, _MUTABLE_MAPPING)
    _borrow(m.Statement, abc.Mapping, _MAPPING)
    for cls in (m.List, m.Output, m.StatementList):
        cls.__eq__ = list_eq
        cls.__repr__ = lambda self: repr(list(self))
        cls.__add__ = lambda self, other: list(self) + list(other)
        cls.__radd__ = lambda self, other: list(other) + list(self)
        cls.copy = lambda self: list(self)
    m.List.sort = sort
    m.Dict.__repr__ = lambda self: repr(dict(self.items()))
    m.Dict.copy = lambda self: dict(self.items())
    m.Statement.__repr__ = lambda self: "Statement(%r)" % dict(self.items())
    m.Callback.__repr__ = lambda self: "<VOK callback>"
    for cls in (m.List, m.Output, m.StatementList, m.Dict, m.Statement):
        cls.__hash__ = None
)PY";

}  // namespace

py::object list_view(ListPtr list, RunLock lock, Growth grows) {
    return py::cast(ListView{std::move(list), std::move(lock), grows});
}

py::object dict_view(DictPtr dict, RunLock lock) {
    return py::cast(DictView{std::move(dict), std::move(lock)});
}

py::object statement_view(Node& statement, const LeasePtr& lease, RunLock lock) {
    // A statement under shared ownership gets an owning view with no lease, which may outlive the
    // call. For one that is not, the aliasing constructor wraps the bare address without owning
    // it, and the lease alone says how long it may be used.
    if (NodePtr owned = statement.weak_from_this().lock())
        return statement_view(owned, std::move(lock));
    return py::cast(StatementView{NodePtr(NodePtr(), &statement), lease, std::move(lock)});
}

py::object statement_view(NodePtr statement, RunLock lock) {
    return py::cast(StatementView{std::move(statement), nullptr, std::move(lock)});
}

py::object statement_list_view(NodeListPtr statements, RunLock lock) {
    return py::cast(StatementListView{std::move(statements), std::move(lock)});
}

py::object output_view(Output& output, const LeasePtr& lease, RunLock lock) {
    return py::cast(OutputView{&output, lease, std::move(lock)});
}

py::object callback_view(const Value& callback) {
    return py::cast(CallbackView{callback});
}

// ToVok asks this before it treats an object as a sequence or mapping, so a view passed back gives
// the very object it shows. nullopt means the object is no view.
std::optional<Value> value_behind(py::handle object) {
    if (py::isinstance<ListView>(object)) return Value(object.cast<const ListView&>().list);
    if (py::isinstance<DictView>(object)) return Value(object.cast<const DictView&>().dict);
    if (py::isinstance<StatementListView>(object))
        return Value(object.cast<const StatementListView&>().list);
    if (py::isinstance<CallbackView>(object)) return object.cast<const CallbackView&>().callback;
    if (py::isinstance<StatementView>(object)) {
        const auto& view = object.cast<const StatementView&>();
        if (!view.lease) return Value(view.node);
    }
    // Lent for one call only: holding them in a value would outlive the loan.
    if (py::isinstance<StatementView>(object) || py::isinstance<OutputView>(object))
        throw py::type_error(std::string(msg::PYTHON_VIEW_EXPIRED));
    return std::nullopt;
}

// Call it once per interpreter: py::class_ throws when a type is registered a second time. The
// classes are bound first because `finish` reads them from the module by name.
py::module_ make_views_module() {
    static PyModuleDef definition{};  // Python keeps pointing at it
    py::module_ m = py::module_::create_extension_module("_vok_views", nullptr, &definition);
    bind_list(m);
    bind_dict(m);
    bind_statement(m);
    bind_statement_list(m);
    bind_output(m);
    bind_callback(m);
    py::dict scope;
    // The script uses builtins such as `isinstance` and `sorted`. Its functions keep `scope` as
    // their globals, so it lives on after this call.
    scope["__builtins__"] = py::module_::import("builtins");
    py::exec(FINISHING, scope);
    // `finish` fills in what the classes lack and keeps names bound above, such as `append`. The
    // borrowed methods work through the bound ones (`pop` reads with `__getitem__` and removes
    // with `__delitem__`), so changing those changes them too. Hashing is switched off explicitly
    // because assigning `__eq__` to a finished class, unlike writing it in a class body, leaves
    // the old `__hash__` in place.
    scope["finish"](m);
    return m;
}

}  // namespace vok::python
