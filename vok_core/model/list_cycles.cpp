#include "model/list_cycles.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vok {

namespace {

struct CycleRegistry {
    std::mutex mutex;
    std::vector<std::weak_ptr<List>> lists;
    std::size_t kept_after_prune = 0;
    std::weak_ptr<List> last;  // a loop appends to one list again and again

    void note(const ListPtr& list) {
        std::lock_guard lock(mutex);
        if (last.lock() == list) return;
        last = list;
        lists.push_back(list);
        if (lists.size() > 2 * kept_after_prune + 64) prune();
    }
    // Drops lists already freed, and repeats.
    void prune() {
        std::vector<std::weak_ptr<List>> kept;
        std::unordered_map<const List*, bool> seen;
        for (auto& weak : lists)
            if (auto list = weak.lock(); list && seen.emplace(list.get(), true).second)
                kept.push_back(std::move(weak));
        lists = std::move(kept);
        kept_after_prune = lists.size();
    }
};

// Every list reachable from the remembered ones, each once, with a reference of our own.
struct ListGraph {
    std::vector<ListPtr> lists;
    std::unordered_map<const List*, std::size_t> index;

    void add(const ListPtr& list) {
        if (index.emplace(list.get(), lists.size()).second) lists.push_back(list);
    }
    void close() {  // breadth first, so that deep nesting needs no stack
        for (std::size_t i = 0; i < lists.size(); ++i)
            for (const Value& item : *lists[i])
                if (item.is_list()) add(item.list_ptr());
    }
};

// Trial deletion: a list whose count is more than its references from the graph (and ours) is
// held from outside, and so is all it reaches. The rest is garbage kept alive by its cycles:
// emptying those lists frees them all.
void collect(CycleRegistry& registry) {
    ListGraph graph;
    {
        std::lock_guard lock(registry.mutex);
        for (const auto& weak : registry.lists)
            if (auto list = weak.lock()) graph.add(list);
        registry.lists.clear();
    }
    graph.close();
    const std::size_t n = graph.lists.size();
    std::vector<long> inside(n, 0);
    for (const ListPtr& list : graph.lists)
        for (const Value& item : *list)
            if (item.is_list()) ++inside[graph.index.at(&item.list())];
    std::vector<char> held(n, 0);
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < n; ++i)
        if (graph.lists[i].use_count() - 1 > inside[i]) {
            held[i] = 1;
            todo.push_back(i);
        }
    while (!todo.empty()) {
        const std::size_t i = todo.back();
        todo.pop_back();
        for (const Value& item : *graph.lists[i]) {
            if (!item.is_list()) continue;
            const std::size_t j = graph.index.at(&item.list());
            if (!held[j]) {
                held[j] = 1;
                todo.push_back(j);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!held[i]) graph.lists[i]->clear();
}

struct EnvironmentDeleter {
    std::shared_ptr<CycleRegistry> registry = std::make_shared<CycleRegistry>();
    void operator()(Dict* env) const {
        delete env;
        collect(*registry);
    }
};

thread_local CycleRegistry* active = nullptr;

}  // namespace

DictPtr new_environment() {
    return DictPtr(new Dict(), EnvironmentDeleter());
}

ListCycleScope::ListCycleScope(const DictPtr& env) : previous_(active) {
    const auto* deleter = env ? std::get_deleter<EnvironmentDeleter>(env) : nullptr;
    active = deleter ? deleter->registry.get() : nullptr;
}

ListCycleScope::~ListCycleScope() {
    active = static_cast<CycleRegistry*>(previous_);
}

void note_list_in_list(const ListPtr& container) {
    if (active && container) active->note(container);
}

}  // namespace vok
