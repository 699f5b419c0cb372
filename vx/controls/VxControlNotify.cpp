/*
 * Builds WM_NOTIFY records on the stack and sends them to a control's parent. SendMessage returns
 * only after the parent has handled the message, so the record outlives its use; a parent must not
 * keep the pointer.
 */
#include "VxControlNotify.h"

#include "CWnd.h"
#include "KfwCallbacks.h"

namespace {

LRESULT Send(CWnd* pControl, NMHDR* header)
{
    HWND parent = ::GetParent(pControl->m_hWnd);
    if (!parent)
        return 0;
    header->hwndFrom = pControl->m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(pControl->m_hWnd));
    LRESULT result = ::SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
    kfw::RethrowPendingException();
    return result;
}

} // namespace

LRESULT VxNotifyParent(CWnd* pControl, UINT code)
{
    NMHDR header = {};
    header.code = code;
    return Send(pControl, &header);
}

LRESULT VxNotifyParentValue(CWnd* pControl, UINT code, int value)
{
    VXNMVALUE record = {};
    record.hdr.code = code;
    record.value = value;
    // The header is the record's first member, so its address is also that of the whole record and
    // the parent can cast it back to reach the value.
    return Send(pControl, &record.hdr);
}
