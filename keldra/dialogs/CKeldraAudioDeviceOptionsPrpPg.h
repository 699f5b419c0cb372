// The "Audio" page of the capture options: the audio capture device and the device's advanced
// options (the capture control's pages for the sound side), whose page it opens. Whenever devices
// exist and none is the model's, the page makes the first one the model's, once per refresh: the
// model's broadcast of that choice refreshes the page again, and a device that refuses is left as
// it is, with the page still working.
#pragma once

#include <windows.h>

#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"
#include "CPropertyPage.h"

class CKeldraAudioDeviceOptionsPrpPg : public CPropertyPage, public CKeldraDlg<CKeldraSourceModel>
{
public:
    CKeldraAudioDeviceOptionsPrpPg();

    BOOL OnInitDialog() override;
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

protected:
    void OnDeviceChanged();
    void OnProperties();
    DECLARE_MESSAGE_MAP()

private:
    void OnDevicesChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void FillCombos();
    void UpdateControls();
    void SelectFirstDevice();

    // Set while the page itself makes the first device the model's.
    bool m_selectingFirstDevice = false;
};
