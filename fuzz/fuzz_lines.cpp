// The line readers of buttons, items and popup blocks, on any text. The first byte chooses the
// reader; the popup tag scanner must always move forward through the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/text.h"
#include "parser/forms_button.h"
#include "parser/forms_popup.h"
#include "watchdog.h"

namespace {

void scan_popup_tags(std::string_view body) {
    std::size_t at = 0;
    while (const auto tag = vok::_pop_next_tag(body, at)) {
        if (tag->next <= at || tag->content_start > tag->content_end) std::abort();
        if (tag->content_end > body.size()) std::abort();
        at = tag->next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LinearBudget budget(size);
    if (size == 0) return 0;
    // Lines reach these readers mended to valid UTF-8, as the parser leaves them.
    const std::string text =
        vok::text::to_valid_utf8({reinterpret_cast<const char*>(data + 1), size - 1});
    switch (data[0] % 6) {
        case 0:
            vok::_parse_bot_line(text);
            break;
        case 1:
            vok::_split_bot_segments(text);
            break;
        case 2:
            vok::parse_legacy_button(text, 1);
            break;
        case 3:
            vok::_parse_popup(text, 1);
            break;
        case 4:
            scan_popup_tags(text);
            break;
        default:
            vok::_strip_txt(text);
            break;
    }
    return 0;
}
