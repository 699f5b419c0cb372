/*
 * Shows a message box, or answers for the user in unattended runs.
 */
#include "KovaMessageBox.h"

namespace {

bool IsUnattended()
{
    char value[2];
    // An empty variable also gives length 0, so only the error code tells it from a missing one;
    // clearing it first keeps an old error from deciding.
    SetLastError(ERROR_SUCCESS);
    return GetEnvironmentVariableA("KOVA_UNATTENDED", value, sizeof(value)) != 0 ||
           GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

// The button a user would get by pressing Enter.
int DefaultButton(UINT type)
{
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},                 // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},         // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},                // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},      // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    const UINT kind = type & MB_TYPEMASK;
    if (kind >= sizeof(buttons) / sizeof(buttons[0]))
    {
        return IDOK;
    }
    // MB_DEFBUTTON2 is 0x100 and gives index 1, so MB_YESNO with it answers IDNO. A fourth default
    // button gives index 3 and falls back to the first.
    const UINT index = (type & MB_DEFMASK) >> 8;
    return buttons[kind][index < 3 ? index : 0];
}

} // namespace

int KovaMessageBox(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type)
{
    if (IsUnattended())
    {
        return DefaultButton(type);
    }
    return MessageBoxA(hwnd, text, caption, type);
}
