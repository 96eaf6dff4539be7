#include "parser/text_store.h"

#include <utility>

namespace vok {

namespace {
thread_local std::shared_ptr<TextStore> current_store;
}  // namespace

const std::shared_ptr<TextStore>& TextStore::current() {
    return current_store;
}

Value TextStore::hold(const std::shared_ptr<TextStore>& self, std::string&& text) {
    const detail::OwnText& kept = self->texts_.emplace_back(std::move(text));
    return Value::own_text(std::shared_ptr<const detail::OwnText>(self, &kept));
}

TextStoreScope::TextStoreScope() : previous_(std::move(current_store)) {
    current_store = std::make_shared<TextStore>();
}

TextStoreScope::~TextStoreScope() {
    current_store = std::move(previous_);
}

Value kept_text(std::string_view text) {
    const std::shared_ptr<TextStore>& store = TextStore::current();
    return store ? TextStore::hold(store, std::string(text)) : Value(text);
}

Value kept_in_store(Value value) {
    const std::shared_ptr<TextStore>& store = TextStore::current();
    if (!store) return value;
    std::string* own = value.unique_text();
    return own ? TextStore::hold(store, std::move(*own)) : value;
}

}  // namespace vok
