// Any bytes as a program's source. The parser answers with statements or with diagnostics
// sorted by line, never both and never neither, and never crashes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vok/parser.h"
#include "watchdog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LinearBudget budget(size);
    const vok::ParseResult r = vok::parse({reinterpret_cast<const char*>(data), size});
    if (r.ok() != (r.statements != nullptr)) std::abort();
    const auto by_line = [](const vok::Diagnostic& a, const vok::Diagnostic& b) {
        return a.line < b.line;
    };
    if (!std::is_sorted(r.errors.begin(), r.errors.end(), by_line)) std::abort();
    return 0;
}
