// The icon in the status bar's last pane while a recording runs: the capture mode's picture, or
// the paused one, blinking once per second of capture time. It observes the capture source model
// through its view part and keeps the program's shared icons (never destroyed).
#pragma once

#include "CKeldraSourceModel.h"
#include "CStatic.h"
#include "CVxView.h"

class CKeldraRecordCtrl : public CStatic, public CVxView<CKeldraSourceModel>
{
public:
    CKeldraRecordCtrl();

    // Shows the icon for the model's state and capture mode; each call while blinking toggles it.
    void UpdateIcon();
    // The resource id of the icon shown, 0 before the first.
    UINT GetShownIconId() const { return m_shownIcon; }

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    DECLARE_MESSAGE_MAP()

private:
    void OnCaptureProgress(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void OnCaptureStateChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);

    // Continuous, its blink; time delay, its blink; manual, its blink; paused.
    HICON m_icons[7] = {};
    UINT m_shownIcon = 0;
    // Capture time at the last blink; 0 while not blinking.
    LONGLONG m_lastBlink = 0;
};
