// A vector that keeps its first N items inside itself, for the short lists a statement builds
// on every pass (a call's bound parameters): no heap allocation until it outgrows N.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vok {

template <class T, std::size_t N>
class SmallVector {
  public:
    SmallVector() = default;
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;
    ~SmallVector() { std::destroy_n(inline_items(), inline_count_); }

    void push_back(T item) {
        if (inline_count_ < N) {
            ::new (static_cast<void*>(inline_items() + inline_count_)) T(std::move(item));
            ++inline_count_;
        } else {
            more_.push_back(std::move(item));
        }
    }
    std::size_t size() const { return inline_count_ + more_.size(); }
    bool empty() const { return size() == 0; }
    T& operator[](std::size_t i) { return i < N ? inline_items()[i] : more_[i - N]; }

  private:
    T* inline_items() { return std::launder(reinterpret_cast<T*>(storage_)); }

    alignas(T) std::byte storage_[N * sizeof(T)];
    std::size_t inline_count_ = 0;
    std::vector<T> more_;
};

}  // namespace vok
