// The settings dialog "Kova Screen Capture Encoder Settings": key frame
// spacing (0..150) and quality factor (1..9) of one driver instance.
#pragma once

#include <windows.h>

#include <cstdint>

class CRessikDriver;

class CRessikConfigDlg
{
public:
    // Runs the dialog modally; true when it ended with OK, the instance then
    // holding the dialog's values.
    static bool Show(HINSTANCE module, HWND parent, CRessikDriver* driver);

private:
    explicit CRessikConfigDlg(CRessikDriver* driver);

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam);
    void OnInitDialog(HWND dialog);
    void OnSpacingChanged(HWND dialog);
    void OnQualityScrolled(HWND dialog);
    void SetSpacingText(HWND dialog, int32_t spacing);

    CRessikDriver* m_driver;
    int32_t m_spacing;
    uint8_t m_quality;
    bool m_writingSpacing = false;
};
