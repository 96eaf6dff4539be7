#include "python/python_contract.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

#include "libraries/library_registry.h"
#include "python/python_interrupt.h"
#include "python/python_streams.h"
#include "python/python_values.h"
#include "python/python_views.h"

namespace vok::python {

namespace {

bool is_pair(py::handle object) {
    return (PyTuple_Check(object.ptr()) || PyList_Check(object.ptr())) &&
           PySequence_Size(object.ptr()) == 2;
}

bool is_mapping(py::handle object) {
    if (PyDict_Check(object.ptr())) return true;
    // The abstract class check may run Python code, so it can fail as well as say no.
    const int answer = PyObject_IsInstance(object.ptr(), globals().mapping.ptr());
    if (answer < 0) throw py::error_already_set();
    return answer == 1;
}

// A statement description: a VOK mapping whose keys must all be texts.
Dict description_of(py::handle mapping) {
    const Value converted = to_vok(mapping);
    if (!converted.is_dict()) throw py::type_error("not a mapping");
    Dict description;
    converted.dict().for_each(
        [&](const std::string& key, const Value& value) { description.set(key, value); });
    return description;
}

LibParse parse_answer(const py::object& answer) {
    if (!is_pair(answer)) return {};
    const py::object first = answer[py::int_(0)];
    const py::object second = answer[py::int_(1)];
    // The first item decides: a mapping wins even when an error text stands beside it, so ({...},
    // "bad") gives the statement and no error.
    if (is_mapping(first)) return {description_of(first), std::nullopt};
    LibParse declined;
    if (PyUnicode_Check(second.ptr())) {
        std::string error = text_of(second);
        // An empty text counts as no error, so (None, "") merely declines the line.
        if (!error.empty()) declined.error = std::move(error);
    }
    return declined;
}

int clamped_line(py::handle number) {
    int overflow = 0;
    const long long line = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    // Numbers too big for long long are reported only through the flag, whose sign tells the
    // direction; the clamp below handles the rest, so 2**40 and 2**80 both become INT_MAX.
    if (overflow != 0) return overflow > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(std::clamp<long long>(line, INT_MIN, INT_MAX));
}

std::string message_of(py::handle message) {
    return PyUnicode_Check(message.ptr()) ? text_of(message) : str_of(message);
}

LibResult result_of(const py::object& result) {
    if (result.is_none()) return LibResult::ok();
    if (PyUnicode_Check(result.ptr())) return {text_of(result), std::nullopt};
    if (is_pair(result)) {
        const py::object line = result[py::int_(0)];
        if (PyLong_Check(line.ptr()))
            return {std::nullopt, Diagnostic{clamped_line(line), message_of(result[py::int_(1)])}};
    }
    return {str_of(result), std::nullopt};
}

py::object call_execute(const py::object& execute, const LibCall& call, const LeasePtr& lease) {
    const auto list_or_none = [&call](const ListPtr& list, Growth grows) {
        return list ? list_view(list, call.lock, grows) : py::object(py::none());
    };
    py::object registry = list_or_none(call.registry, Growth::button);
    py::object moves = list_or_none(call.moves, Growth::move);
    py::object stmt = statement_view(call.statement, lease, call.lock);
    py::object environment = call.env ? dict_view(call.env, call.lock) : py::object(py::none());
    if (!call.output) return execute(stmt, environment, registry, moves);
    return execute(stmt, environment, registry, moves, output_view(*call.output, lease, call.lock));
}

}  // namespace

LibParser make_parser(PyRefPtr parse_line) {
    return [parse_line](std::string_view text, int line, bool sm_imported) -> LibParse {
        flush_host_output();
        py::gil_scoped_acquire gil;
        InterruptWatch interrupt(library_interrupt_flag());
        LibParse answer;
        try {
            answer = parse_answer(parse_line->get()(python_text(text), line, sm_imported));
        } catch (...) {
            // a parser that fails has declined the line
        }
        // Reached after a failed parse too, and still under the GIL.
        flush_python_output();
        return answer;
    };
}

LibExecutor make_executor(PyRefPtr execute) {
    return [execute](const LibCall& call) -> LibResult {
        flush_host_output();
        std::optional<LibResult> result;
        std::string failure;
        {
            py::gil_scoped_acquire gil;
            LeaseScope lent;  // the output list and a lent statement die with the call
            InterruptWatch interrupt(library_interrupt_flag());
            try {
                result = result_of(call_execute(execute->get(), call, lent.lease()));
            } catch (const py::error_already_set& e) {
                failure = exception_text(e);
            }
            flush_python_output();
        }
        // Thrown outside the block, when the GIL and the watch are gone; the text was taken while
        // Python could still be asked.
        if (!result) throw std::runtime_error(failure);
        return std::move(*result);
    };
}

}  // namespace vok::python
