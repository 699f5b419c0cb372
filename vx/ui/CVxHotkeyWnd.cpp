#include "CVxHotkeyWnd.h"

#include "CKeldraHotkeyMessage.h"
#include "VxHiddenWindow.h"

BEGIN_MESSAGE_MAP(CVxHotkeyWnd, CWnd)
    ON_MESSAGE(WM_HOTKEY, OnHotkey)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CVxHotkeyWnd::~CVxHotkeyWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CVxHotkeyWnd::Create()
{
    return CreateHiddenWindow(*this, "KELDRAHOTKEYTARGETWND");
}

LRESULT CVxHotkeyWnd::OnHotkey(WPARAM wParam, LPARAM)
{
    CKeldraHotkeyMessage message(static_cast<int>(wParam));
    UpdateAllObservers(nullptr, &message);
    return 0;
}

void CVxHotkeyWnd::OnClose()
{
}
