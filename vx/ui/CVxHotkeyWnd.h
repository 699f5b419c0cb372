// The invisible window on which the global hot keys are registered; each WM_HOTKEY becomes a
// CKeldraHotkeyMessage broadcast to the window's observers.
#pragma once

#include "CRefCountImpl.h"
#include "CWnd.h"
#include "ISubjectImpl.h"

class CVxHotkeyWnd : public CWnd, public stingray::foundation::CRefCountImpl<stingray::foundation::ISubjectImpl>
{
public:
    CVxHotkeyWnd() = default;
    ~CVxHotkeyWnd() override;

    // Registers the class "KELDRAHOTKEYTARGETWND" and creates the 1 x 1 pop-up at the bottom of
    // the z-order; FALSE when the window cannot be created.
    BOOL Create();

protected:
    LRESULT OnHotkey(WPARAM wParam, LPARAM lParam);
    // A close sent to the hidden window (a task ending tool posts one to every window of the
    // process) leaves it: the program ends through its main window, and needs this one until then.
    void OnClose();
    DECLARE_MESSAGE_MAP()
};
