// Positions and slices for views of C++ vectors, with the meaning Python's own list gives
// them: negative positions count from the end, slices may step, insert() clamps.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "python/python_embed.h"

namespace vok::python {

// `length` is the number of positions picked, and a walk must count it rather than compare with
// `stop`: for `[::-1]` over 4 items Python gives start 3, stop -1, step -1, length 4.
struct Slice {
    py::ssize_t start, stop, step, length;
};

// `index` must already be a slice (see is_slice). Bounds are clipped to `size`, so `[1:10]` over 4
// items gives start 1, stop 4, length 3; a step of 0 raises Python's ValueError.
inline Slice slice_of(py::handle index, std::size_t size) {
    Slice s{};
    if (!py::reinterpret_borrow<py::slice>(index).compute(static_cast<py::ssize_t>(size), &s.start,
                                                          &s.stop, &s.step, &s.length))
        throw py::error_already_set();
    return s;
}

inline std::size_t position(py::handle index, std::size_t size) {
    py::ssize_t i = PyNumber_AsSsize_t(index.ptr(), PyExc_IndexError);
    if (i == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (i < 0) i += static_cast<py::ssize_t>(size);
    // With 4 items, -1 has become 3 and -4 has become 0, while -5 is now -1 and is refused, as 4
    // is.
    if (i < 0 || i >= static_cast<py::ssize_t>(size))
        throw py::index_error("list index out of range");
    return static_cast<std::size_t>(i);
}

// Where insert() puts an item: out-of-range positions stick to the ends.
inline std::size_t insert_position(py::handle index, std::size_t size) {
    py::ssize_t i = PyNumber_AsSsize_t(index.ptr(), PyExc_IndexError);
    if (i == -1 && PyErr_Occurred()) throw py::error_already_set();
    const auto n = static_cast<py::ssize_t>(size);
    if (i < 0) i = std::max<py::ssize_t>(0, i + n);
    // The result runs from 0 to `size` inclusive: with 3 items, -1 gives 2, -9 gives 0 and 9 gives
    // 3, the end.
    return static_cast<std::size_t>(std::min(i, n));
}

inline bool is_slice(py::handle index) {
    return PySlice_Check(index.ptr());
}

template <class Item, class ToPython>
py::list get_slice(const std::vector<Item>& items, py::handle index, ToPython to_py) {
    const Slice s = slice_of(index, items.size());
    py::list out;
    for (py::ssize_t i = 0, at = s.start; i < s.length; ++i, at += s.step)
        out.append(to_py(items[static_cast<std::size_t>(at)]));
    return out;
}

template <class Item>
void set_slice(std::vector<Item>& items, py::handle index, std::vector<Item> values) {
    const Slice s = slice_of(index, items.size());
    // A plain slice may change the vector's length: `[1:3] = [x]` turns a, b, c, d into a, x, d.
    // An empty one such as `[3:1]` has length 0 and just inserts at 3.
    if (s.step == 1) {
        const auto from = items.begin() + s.start;
        items.erase(from, from + s.length);
        items.insert(items.begin() + s.start, std::make_move_iterator(values.begin()),
                     std::make_move_iterator(values.end()));
        return;
    }
    // Checked before the first write, so a refused assignment leaves the vector as it was; `[::2]`
    // over 5 items takes exactly 3 values.
    if (static_cast<py::ssize_t>(values.size()) != s.length)
        throw py::value_error("attempt to assign sequence of size " +
                              std::to_string(values.size()) + " to extended slice of size " +
                              std::to_string(s.length));
    for (py::ssize_t i = 0, at = s.start; i < s.length; ++i, at += s.step)
        items[static_cast<std::size_t>(at)] = std::move(values[static_cast<std::size_t>(i)]);
}

template <class Item>
void delete_slice(std::vector<Item>& items, py::handle index) {
    const Slice s = slice_of(index, items.size());
    // Marking first lets one forward pass serve steps of either sign. `[::2]` over 5 items marks
    // 0, 2 and 4 and keeps 1 and 3.
    std::vector<bool> doomed(items.size(), false);
    for (py::ssize_t i = 0, at = s.start; i < s.length; ++i, at += s.step)
        doomed[static_cast<std::size_t>(at)] = true;
    std::vector<Item> kept;
    kept.reserve(items.size() - static_cast<std::size_t>(s.length));
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!doomed[i]) kept.push_back(std::move(items[i]));
    items = std::move(kept);
}

// The items of any iterable, converted before the target list is touched (the iterable may be
// that very list).
template <class Item, class Convert>
std::vector<Item> converted(py::handle iterable, Convert convert) {
    const py::list snapshot(py::reinterpret_borrow<py::object>(iterable));
    std::vector<Item> out;
    out.reserve(snapshot.size());
    for (py::handle item : snapshot)
        out.push_back(convert(item));
    return out;
}

}  // namespace vok::python
