// Built on Windows only.
#include "update/code_signature.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
// wintrust.h and softpub.h need the types windows.h declares.
#include <softpub.h>
#include <wintrust.h>

#include "update/messages.h"

namespace vok::update {

std::optional<QString> verify_code_signature(const QString& file) {
    const std::wstring path = file.toStdWString();
    WINTRUST_FILE_INFO file_info{};
    file_info.cbStruct = sizeof file_info;
    file_info.pcwszFilePath = path.c_str();

    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file_info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    // Every certificate of the chain but the root is checked for revocation.
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG verdict = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    if (verdict == ERROR_SUCCESS) return std::nullopt;
    return messages::NOT_CODE_SIGNED.arg(static_cast<quint32>(verdict), 8, 16, QChar(u'0'));
}

}  // namespace vok::update

#endif
