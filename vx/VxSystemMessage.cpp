#include "VxErrorTexts.h"

CString GetSystemMessageText(HRESULT hr)
{
#ifdef _WIN32
    // Inserts are left as they stand: the caller has no arguments for them,
    // and formatting a text that has some without arguments reads garbage.
    char buffer[400] = "";
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(hr), 0,
                     buffer, sizeof(buffer), nullptr);
    return CString(buffer);
#else
    (void)hr;
    return CString();
#endif
}
