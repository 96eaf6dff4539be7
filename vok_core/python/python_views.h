// Live views of VOK objects for Python code.
//
// A library sees the program's own objects, never copies: `List` (a VOK list, a
// collections.abc.MutableSequence), `Dict` (a VOK mapping such as the environment or a button
// record, a MutableMapping), `Statement` (fields as attributes and as a Mapping, plus `type`
// and `line`), `StatementList` (a handler's statements, a Sequence), `Output` (the run's output
// entries as (text, colour) pairs, a MutableSequence) and `Callback` (a host callback, called
// with the GIL released). Python's own list and dict methods come from the abstract base
// classes, so views behave like the real thing apart from `isinstance(x, list)`.
//
// What a view adds to the program's objects is charged to the memory budget of the run on the
// calling thread, as the interpreter's own growth is; over the budget the view raises
// MemoryError, and the run ends with its memory diagnostic even if the library catches it.
//
// Objects lent only for one call (the output list, a statement not owned by a shared pointer)
// are leased: their views refuse to work once the call has returned.
#pragma once

#include <memory>
#include <optional>

#include "model/memory_meter.h"
#include "python/python_embed.h"
#include "vok/host.h"
#include "vok/node.h"
#include "vok/value.h"

namespace vok::python {

struct Lease {
    bool valid = true;
};
using LeasePtr = std::shared_ptr<Lease>;

// Ends a lease when the call that lent the objects returns, however it returns.
class LeaseScope {
  public:
    LeaseScope() : lease_(std::make_shared<Lease>()) {}
    ~LeaseScope() { lease_->valid = false; }
    LeaseScope(const LeaseScope&) = delete;
    LeaseScope& operator=(const LeaseScope&) = delete;
    const LeasePtr& lease() const { return lease_; }

  private:
    LeasePtr lease_;
};

// Each view holds `lock`, the lock of the run whose objects it shows, for every access; a null
// lock for objects no other thread can reach.
// What the list's growth is charged as: the run's buttons and moves are charged as such.
py::object list_view(ListPtr list, RunLock lock, Growth grows = Growth::list);
py::object dict_view(DictPtr dict, RunLock lock);
// A statement the view shares; without an owner it is only lent, under `lease`.
py::object statement_view(Node& statement, const LeasePtr& lease, RunLock lock);
py::object statement_view(NodePtr statement, RunLock lock);
py::object statement_list_view(NodeListPtr statements, RunLock lock);
py::object output_view(Output& output, const LeasePtr& lease, RunLock lock);
py::object callback_view(const Value& callback);

// The VOK value a view shows; nothing when `object` is no view. Throws a Python TypeError for a
// view whose object cannot be held as a value (the output list, a lent statement).
std::optional<Value> value_behind(py::handle object);

}  // namespace vok::python
