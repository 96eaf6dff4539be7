// The /len/ and /str/ commands: three reads and four changes of texts and lists.
#include "exec_rules.h"

namespace vok {

Outcome exec_string_read(const Node&, Exec&) {
    return Outcome::ok();
}
Outcome _exec_str_mutate(const Node&, Exec&) {
    return Outcome::ok();
}
std::optional<EvalResult> eval_string_read(std::string_view, const Dict&) {
    return std::nullopt;
}

}  // namespace vok
