// The program's DDE server window: answers the conversation for its owner's application and
// "system" topic, and hands each execute string to the owner while the window is enabled.
#pragma once

#include "CRefCountImpl.h"
#include "CWnd.h"
#include "ISubjectImpl.h"
#include "IVxDDEOwner.h"

class CVxDDEWnd : public CWnd, public stingray::foundation::CRefCountImpl<stingray::foundation::ISubjectImpl>
{
public:
    CVxDDEWnd() = default;
    ~CVxDDEWnd() override;

    // Registers the class "KELDRADDETARGETWND", creates the hidden window and keeps the owner.
    BOOL Create(IVxDDEOwner* owner);

protected:
    LRESULT OnDDEInitiate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDETerminate(WPARAM wParam, LPARAM lParam);
    // A close sent to the hidden window (a task ending tool posts one to every window of the
    // process) leaves it: the program ends through its main window, and needs this one until then.
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    IVxDDEOwner* m_owner = nullptr;
};
