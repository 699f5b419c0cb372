// What the control knows about its selected video device: whether the device delivers sound
// of its own (an audio output pin). A control without a video device answers FALSE.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CDeviceInfo : public CUnknown, public CFilterDispatchImpl<IVexoraDeviceInfo, &IID_IVexoraDeviceInfo>
{
public:
    explicit CDeviceInfo(bool hasAudio);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    VEXORA_RESERVED(7)
    VEXORA_RESERVED(8)
    VEXORA_RESERVED(9)
    VEXORA_RESERVED(10)
    VEXORA_RESERVED(11)
    VEXORA_RESERVED(12)
    VEXORA_RESERVED(13)
    VEXORA_RESERVED(14)
    VEXORA_RESERVED(15)
    VEXORA_RESERVED(16)
    VEXORA_RESERVED(17)
    VEXORA_RESERVED(18)
    VEXORA_RESERVED(19)
    VEXORA_RESERVED(20)
    VEXORA_RESERVED(21)
    STDMETHODIMP get_HasAudio(VARIANT_BOOL* pHasAudio) override;

private:
    const bool m_hasAudio;
};

// Whether a filter has an output pin that offers audio.
bool FilterHasAudioOutput(IBaseFilter* pFilter);
