// The driver's About box "Kova Screen Capture Codec".
#pragma once

#include <windows.h>

class CRessikAboutBox
{
public:
    static void Show(HINSTANCE module, HWND parent);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
