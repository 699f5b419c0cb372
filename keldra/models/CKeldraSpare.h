// A second capture control kept only to list devices and compressors and to pre-allocate
// capture files, so that reading those lists never touches the control that records. The
// application creates it on first use (IKeldraAppServices::GetSpare).
#pragma once

#include "CKeldraRefCounted.h"
#include "RefPtr.h"
#include "VexoraCapture.h"

class CKeldraSpare : public CKeldraRefCounted
{
public:
    // Creates the control; CVxNoInterfaceException ("multimedia library") when it cannot.
    CKeldraSpare();
    // Over a control the caller already has (a test scripts one).
    explicit CKeldraSpare(IVexoraCapture* control);

    // The control with a reference added for the caller.
    RefPtr<IVexoraCapture> GetCaptureControl() const { return m_control; }

private:
    ~CKeldraSpare() override;

    RefPtr<IVexoraCapture> m_control;
};
