#include "KeldraFrameErrorBox.h"

#include "CWinApp.h"

void ShowFrameError(const char* text, KeldraFrameTextId fallback)
{
    AfxMessageBox(text && *text ? CString(text) : KeldraFrameText(fallback), MB_OK | MB_ICONERROR);
}
