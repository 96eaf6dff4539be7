#include "run/dispatcher.h"

#include <algorithm>

namespace vok::run {

namespace {
bool makes_busy(RunKind kind) {
    return kind == RunKind::program || kind == RunKind::click;
}
}  // namespace

std::shared_ptr<RunSession> Dispatcher::begin(RunKind kind, std::size_t lines_kept,
                                              std::function<void()> wake, KeyOwners* keys) {
    if (makes_busy(kind) && busy()) return nullptr;
    if (kind != RunKind::program && handlers() >= MOST_HANDLERS) return nullptr;
    auto session =
        std::make_shared<RunSession>(kind, next_id_++, lines_kept, std::move(wake), keys);
    active_.push_back(session);
    return session;
}

void Dispatcher::end(const RunSession& session) {
    std::erase_if(active_, [&session](const auto& s) { return s.get() == &session; });
}

bool Dispatcher::busy() const {
    return std::any_of(active_.begin(), active_.end(),
                       [](const auto& s) { return makes_busy(s->kind()); });
}

bool Dispatcher::any(RunKind kind) const {
    return std::any_of(active_.begin(), active_.end(),
                       [kind](const auto& s) { return s->kind() == kind; });
}

bool Dispatcher::is_active(const RunSession& session) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&session](const auto& s) { return s.get() == &session; });
}

std::set<std::uint64_t> Dispatcher::active_ids() const {
    std::set<std::uint64_t> ids;
    for (const auto& s : active_)
        ids.insert(s->id());
    return ids;
}

void Dispatcher::interrupt_all() {
    for (const auto& s : active_)
        s->interrupt();
}

std::size_t Dispatcher::handlers() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(),
                      [](const auto& s) { return s->kind() != RunKind::program; }));
}

}  // namespace vok::run
