// The disc object of a play control playing a DVD: each operation goes to the navigator's
// control and information interfaces. The object itself refuses what the disc forbids before
// the navigator is asked, so the answer does not depend on how strictly a navigator checks:
// an operation whose user-operation flag is set in the navigator's prohibited-operations mask
// fails with VFW_E_DVD_OPERATION_INHIBITED, one that the current domain does not allow (resume
// and back outside the menus, chapter steps outside a title, a region change while the disc
// plays) with VFW_E_DVD_INVALIDDOMAIN. Once the control closes the disc the object lets go of
// the navigator and every operation answers VFW_E_WRONG_STATE.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "ComPtr.h"
#include "VexoraCapture.h"

class CPlayDvd : public CUnknown, public CFilterDispatchImpl<IVexoraDvd, &IID_IVexoraDvd>
{
public:
    CPlayDvd(IDvdControl2* pControl, IDvdInfo2* pInfo);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_ProhibitedOperations(long* pMask) override;
    STDMETHODIMP get_Domain(long* pDomain) override;
    STDMETHODIMP ShowMenu(long menu) override;
    STDMETHODIMP Resume() override;
    STDMETHODIMP Back() override;
    STDMETHODIMP PreviousChapter() override;
    STDMETHODIMP NextChapter() override;
    STDMETHODIMP ChangeRegion(long ownerWindow) override;

    // The disc was closed: the navigator is let go.
    void Detach();

private:
    // Under the lock: S_OK when the operation of the user-operation flag may run in the current
    // domain (any domain when `domains` is 0, else one whose bit 1 << domain is set).
    HRESULT Allowed(ULONG flag, ULONG domains);

    CCritSec m_cs;
    ComPtr<IDvdControl2> m_control;
    ComPtr<IDvdInfo2> m_info;
};
