/*
 * Shows one of seven icons chosen from the capture state, the capture mode and the time of the
 * last blink. Progress messages advance the blink while capturing, and a state change resets it.
 * Both end in UpdateIcon, which feeds the icon shown last back into the choice.
 */
#include "CKeldraRecordCtrl.h"

#include "CKeldraSourceStreamModel.h"
#include "CWinApp.h"
#include "KeldraMessageIds.h"
#include "KeldraShellResources.h"
#include "KeldraStatusRules.h"

namespace {

// The constructor loads m_icons in this order and UpdateIcon turns an id back into a handle by its
// position. Another icon means changing the 7 here, in the header and in both loops.
const UINT kIconIds[7] = {
    IDI_KELDRA_RECORD_CONTINUOUS,       IDI_KELDRA_RECORD_CONTINUOUS_BLINK, IDI_KELDRA_RECORD_TIME_DELAY,
    IDI_KELDRA_RECORD_TIME_DELAY_BLINK, IDI_KELDRA_RECORD_MANUAL,           IDI_KELDRA_RECORD_MANUAL_BLINK,
    IDI_KELDRA_RECORD_PAUSED,
};

} // namespace

BEGIN_MESSAGE_MAP(CKeldraRecordCtrl, CStatic)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CKeldraRecordCtrl::CKeldraRecordCtrl()
{
    // Icons from LoadIcon are shared by the process: nothing to free.
    for (int i = 0; i < 7; ++i)
        m_icons[i] = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconIds[i]));
}

const VXOBSERVERMAPENTRY* CKeldraRecordCtrl::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(CaptureProgressMessageId, CKeldraRecordCtrl, OnCaptureProgress),
        VX_OBSERVER_ENTRY(CaptureStateChangedMessageId, CKeldraRecordCtrl, OnCaptureStateChanged), VX_OBSERVER_MAP_END};
    return map;
}

int CKeldraRecordCtrl::OnCreate(LPCREATESTRUCTA)
{
    // The static control must finish its own creation before it is given an icon.
    if (Default() == -1)
        return -1;
    UpdateIcon();
    return 0;
}

void CKeldraRecordCtrl::UpdateIcon()
{
    if (!m_hWnd || !HasModel())
        return;
    CKeldraSourceModel* source = GetModel();
    const UINT icon = KeldraRecordIconFor(source->GetCaptureState(), source->GetStreamModel()->GetCaptureMode(),
                                          m_lastBlink, m_shownIcon);
    // An id that is not in the table leaves both the picture and m_shownIcon as they were.
    for (int i = 0; i < 7; ++i)
    {
        if (kIconIds[i] == icon)
        {
            SetIcon(m_icons[i]);
            m_shownIcon = icon;
        }
    }
}

void CKeldraRecordCtrl::OnCaptureProgress(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    try
    {
        if (!HasModel() || GetModel()->GetCaptureState() != CKeldraSourceModel::Capturing)
            return;
        const LONGLONG elapsed = GetModel()->GetCaptureDurationMs();
        if (!KeldraIsBlinkDue(elapsed, m_lastBlink))
            return;
        // Stored before the update, because UpdateIcon passes m_lastBlink to the choice of icon.
        m_lastBlink = elapsed;
        UpdateIcon();
    }
    catch (...)
    {
        // A missed blink is caught up by the next progress report.
    }
}

void CKeldraRecordCtrl::OnCaptureStateChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    if (!HasModel())
        return;
    // Cleared before the update, so the new state's first icon is chosen with no blink time left
    // from the old one.
    m_lastBlink = 0;
    UpdateIcon();
}
