/*
 * Adapts renderer operations of the dialog, called through member pointers, to an options list
 * whose entry numbers are one higher than the dialog's. Construction fills the enumeration through
 * Refresh, and later refreshes refill the same object. Select, GetSelected and CanChange show a
 * CVxException in a message box instead of passing it on.
 */
#include "CMMRenderersOptionsProxy.h"

#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "FoundationGuids.h"

namespace {

void ShowFailure(const CVxException& error)
{
    AfxMessageBox(error.GetText());
}

} // namespace

CMMRenderersOptionsProxy::CMMRenderersOptionsProxy(CMMPlayerDlg* dialog, const Operations& operations)
    : m_dialog(dialog), m_operations(operations), m_enumeration(new CVxEnumeration<int>)
{
    Refresh();
}

CMMRenderersOptionsProxy::~CMMRenderersOptionsProxy() = default;

bool CMMRenderersOptionsProxy::QueryGuid(REFGUID guid, void** object)
{
    if (guid == stingray::foundation::IID_IObserver)
    {
        *object = static_cast<stingray::foundation::IObserver*>(this);
        return true;
    }
    *object = nullptr;
    return false;
}

void CMMRenderersOptionsProxy::OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
}

IVxEnumeration<int>& CMMRenderersOptionsProxy::GetEnumeration()
{
    return *m_enumeration;
}

void CMMRenderersOptionsProxy::Select(int index)
{
    try
    {
        (m_dialog->*m_operations.select)(index - 1);
    }
    catch (const CVxException& error)
    {
        ShowFailure(error);
    }
}

// A dialog value of -1 becomes entry 0, the same answer a failed read gives after its message.
int CMMRenderersOptionsProxy::GetSelected()
{
    try
    {
        return (m_dialog->*m_operations.getSelected)() + 1;
    }
    catch (const CVxException& error)
    {
        ShowFailure(error);
        return 0;
    }
}

void CMMRenderersOptionsProxy::Refresh()
{
    // Emptied before listing, so a listing that throws leaves no entries from the previous one.
    m_enumeration->RemoveAll();
    try
    {
        (m_dialog->*m_operations.list)(*m_enumeration);
    }
    catch (const CVxItemNotFoundException&)
    {
    }
    catch (const CVxHRFailedException& error)
    {
        // Exceptions other than these two kinds leave Refresh, and so also the constructor.
        ShowFailure(error);
    }
}

BOOL CMMRenderersOptionsProxy::CanChange()
{
    try
    {
        return (m_dialog->*m_operations.canChange)();
    }
    catch (const CVxException& error)
    {
        ShowFailure(error);
        return FALSE;
    }
}
