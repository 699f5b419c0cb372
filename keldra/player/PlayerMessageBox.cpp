/*
 * Shows message boxes through one function that holds the unattended test; the other only supplies
 * the shared caption.
 */
#include "PlayerMessageBox.h"

#include <cstring>

#include "PlayerTexts.h"

int PlayerMessageBox(HWND owner, const char* text, UINT type)
{
    return CaptionedPlayerMessageBox(owner, text, PlayerText(PlayerTextBoxCaption), type);
}

int CaptionedPlayerMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    char unattended[8] = "";
    const DWORD length = ::GetEnvironmentVariableA("KOVA_UNATTENDED", unattended, sizeof(unattended));
    // An unset variable gives length 0 and an overlong value gives the size it needs, at least 8,
    // so only a complete string is compared.
    if (length > 0 && length < sizeof(unattended) && std::strcmp(unattended, "1") == 0 && (type & MB_TYPEMASK) == MB_OK)
        return IDOK;
    return ::MessageBoxA(owner, text, caption, type);
}
