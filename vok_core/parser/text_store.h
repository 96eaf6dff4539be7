// The texts of one parse's statement fields, kept side by side.
//
// A long program holds tens of thousands of short texts in its statements' fields. Made one by
// one, each takes an allocation of its own with its own reference counts: more memory than the
// text itself, and fresh pages the process pays for on first touch. A parse keeps them instead in
// one store that every such text shares ownership of, so the store lives while any of its texts
// does. A text of the store is the core's own: the holder of the last reference to the store,
// and only that holder, may change it in place.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "vok/value.h"

namespace vok {

class TextStore {
  public:
    // The store of the parse running on this thread, or null outside a parse.
    static const std::shared_ptr<TextStore>& current();

    // `text` moved or copied into the store `self`, as a value.
    template <class Text>
    static Value hold(const std::shared_ptr<TextStore>& self, Text&& text) {
        const detail::OwnText& kept = self->texts_.emplace_back(std::forward<Text>(text));
        return Value::own_text(std::shared_ptr<const detail::OwnText>(self, &kept));
    }

  private:
    std::deque<detail::OwnText> texts_;  // never moved: each value points into it
};

// Makes a store current on this thread while it lasts; the one before comes back after it.
class TextStoreScope {
  public:
    TextStoreScope();
    ~TextStoreScope();
    TextStoreScope(const TextStoreScope&) = delete;
    TextStoreScope& operator=(const TextStoreScope&) = delete;

  private:
    std::shared_ptr<TextStore> previous_;
};

// A text for a statement the parse makes: in the current store during a parse, else a text of
// its own.
Value kept_text(std::string_view text);

// A field's value for a statement made now: an own text alone in its allocation moves into the
// current store; any other value stays as it is.
void keep_in_store(Value& value);

}  // namespace vok
