// Built on Windows only.
#include "audio/platform/mci_send.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

namespace vok::audio {

void mci_send(const std::wstring& command) {
    (void)mciSendStringW(command.c_str(), nullptr, 0, nullptr);
}

}  // namespace vok::audio
