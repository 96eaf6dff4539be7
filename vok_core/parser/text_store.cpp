#include "parser/text_store.h"

#include <utility>

namespace vok {

namespace {
thread_local std::shared_ptr<TextStore> current_store;
}  // namespace

const std::shared_ptr<TextStore>& TextStore::current() {
    return current_store;
}

TextStoreScope::TextStoreScope() : previous_(std::move(current_store)) {
    current_store = std::make_shared<TextStore>();
}

TextStoreScope::~TextStoreScope() {
    current_store = std::move(previous_);
}

Value kept_text(std::string_view text) {
    const std::shared_ptr<TextStore>& store = TextStore::current();
    return store ? TextStore::hold(store, text) : Value(text);
}

void keep_in_store(Value& value) {
    if (!value.is_text()) return;
    const std::shared_ptr<TextStore>& store = TextStore::current();
    if (!store) return;
    // The text moves into the store before the value it leaves is replaced.
    if (std::string* own = value.unique_text()) value = TextStore::hold(store, std::move(*own));
}

}  // namespace vok
