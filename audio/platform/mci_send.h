// The Windows multimedia interface's command call, without Qt, so that it compiles (and is
// checked) with the system's own compiler alone.
#pragma once

#include <string>

namespace vok::audio {

// Sends one command string, with no answer wanted; its result is not looked at.
void mci_send(const std::wstring& command);

}  // namespace vok::audio
