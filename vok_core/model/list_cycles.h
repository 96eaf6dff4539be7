// Lists that hold themselves.
//
// Lists are shared by reference counts, and a list that holds itself, directly or through other
// lists, keeps its own count above zero: it would never be freed. Every place that puts a list
// into a list tells this module about the outer list; an environment made by `new_environment`
// remembers those lists for the runs and handlers working on it. When as many lists have been
// noted since as the last collection found still in use (and at least a few thousand), and when the
// environment goes, it frees each of them that nothing outside the remembered lists still
// reaches: a loop that makes a list hold itself on every pass stays in constant memory.
#pragma once

#include "vok/value.h"

namespace vok {

// An empty environment that breaks its lists' cycles when it goes.
DictPtr new_environment();

// While alive, lists put into lists on this thread are remembered by `env` (when it was made by
// `new_environment`; otherwise nothing is remembered). Scopes nest.
class ListCycleScope {
  public:
    explicit ListCycleScope(const DictPtr& env);
    ~ListCycleScope();
    ListCycleScope(const ListCycleScope&) = delete;
    ListCycleScope& operator=(const ListCycleScope&) = delete;

  private:
    void* previous_;
};

// `container` now holds a list (it may come to hold itself).
void note_list_in_list(const ListPtr& container);

}  // namespace vok
