// The system-wide keyboard hook a selection tool installs while it runs. A system-wide hook
// runs in whatever process gets the key, where the tool object does not exist: the hook
// therefore only reads the hook handle and the tool window from the module's shared section
// (checking that the window still exists) and posts the key to the tool window, whose own
// thread acts on it. Tools that swallow keys say so at installation.
#pragma once

#include <windows.h>

// Message posted to the tool window for each key the hook sees: wParam the virtual key,
// lParam the hook's key information word.
const UINT WM_TOOL_KEY = WM_APP + 0x2A0;

class CToolKeyboardHook
{
public:
    enum Kind
    {
        RegionTool = 0,
        FinderTool = 1,
        CapTool = 2,
        KindCount = 3
    };

    // Installs the hook for a tool window, replacing an earlier one of the same kind. With
    // bSwallowOthers every key but Esc is kept from the application that gets it.
    static BOOL Install(Kind kind, HWND hToolWnd, BOOL bSwallowOthers);
    static void Remove(Kind kind);
    static BOOL IsInstalled(Kind kind);

private:
    static LRESULT CALLBACK RegionHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FinderHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CapToolHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT HookProc(Kind kind, int nCode, WPARAM wParam, LPARAM lParam);
};
