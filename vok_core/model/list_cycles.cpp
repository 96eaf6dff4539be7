#include "model/list_cycles.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vok {

namespace {

// Fewest noted lists between two collections while a run goes on.
constexpr std::size_t MIN_NOTES_BETWEEN_COLLECTIONS = 4096;

struct CycleRegistry;
void collect(CycleRegistry& registry);

struct CycleRegistry {
    std::mutex mutex;
    std::vector<std::weak_ptr<List>> lists;
    std::size_t next_collection = MIN_NOTES_BETWEEN_COLLECTIONS;
    std::weak_ptr<List> last;  // a loop appends to one list again and again

    void note(const ListPtr& list) {
        {
            std::lock_guard lock(mutex);
            if (last.lock() == list) return;
            last = list;
            lists.push_back(list);
            if (lists.size() < next_collection) return;
        }
        collect(*this);
        // The list is noted as it takes a list in, which may happen just after this collection
        // looked at it: it stays remembered, or the cycle it is about to close would be missed.
        std::lock_guard lock(mutex);
        lists.push_back(list);
        last = list;
    }
};

// Every list reachable from the remembered ones, each once, with a reference of our own. The
// remembered ones come first.
struct ListGraph {
    std::vector<ListPtr> lists;
    std::unordered_map<const List*, std::size_t> index;

    void add(const ListPtr& list) {
        if (index.emplace(list.get(), lists.size()).second) lists.push_back(list);
    }
    void close() {  // breadth first, so that deep nesting needs no stack
        for (std::size_t i = 0; i < lists.size(); ++i) {
            for (const Value& item : *lists[i])
                if (item.is_list()) add(item.list_ptr());
        }
    }
};

bool holds_a_list(const List& list) {
    for (const Value& item : list)
        if (item.is_list()) return true;
    return false;
}

// Which lists something outside the graph holds, directly or through other lists.
//
// Trial deletion: a list whose count is more than its references from the graph (and ours) is
// held from outside, and so is all it reaches. The rest is garbage kept alive by its cycles.
std::vector<char> held_lists(const ListGraph& graph) {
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
    return held;
}

// Frees the garbage cycles among the remembered lists, and remembers again the ones still held
// that could yet close a cycle. Runs on the thread that changes the lists, under the run's lock
// when there is one, so no list changes meanwhile. The next collection waits for as many new
// lists as this one's work, so collecting costs a few steps for each list noted.
void collect(CycleRegistry& registry) {
    ListGraph graph;
    {
        std::lock_guard lock(registry.mutex);
        for (const auto& weak : registry.lists)
            if (auto list = weak.lock()) graph.add(list);
        registry.lists.clear();
        registry.last.reset();
    }
    const std::size_t remembered = graph.lists.size();
    graph.close();
    const std::vector<char> held = held_lists(graph);
    std::vector<std::weak_ptr<List>> kept;
    for (std::size_t i = 0; i < remembered; ++i)
        if (held[i] && holds_a_list(*graph.lists[i])) kept.push_back(graph.lists[i]);
    std::size_t live_work = 0;  // what the next collection walks again, about
    for (std::size_t i = 0; i < graph.lists.size(); ++i) {
        if (held[i])
            live_work += 1 + graph.lists[i]->size();
        else
            graph.lists[i]->clear();  // emptying them frees them all
    }
    std::lock_guard lock(registry.mutex);
    registry.next_collection = kept.size() + registry.lists.size() +
                               std::max(MIN_NOTES_BETWEEN_COLLECTIONS, live_work / 2);
    registry.lists.insert(registry.lists.end(), std::make_move_iterator(kept.begin()),
                          std::make_move_iterator(kept.end()));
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
