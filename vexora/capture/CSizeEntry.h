// One capture size of the selected video device, as handed to the caller.
#pragma once

#include <streams.h>

#include "CFilterDispatchImpl.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CSizeEntry : public CUnknown, public CFilterDispatchImpl<IVexoraSizeEntry, &IID_IVexoraSizeEntry>
{
public:
    CSizeEntry(long width, long height);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    VEXORA_RESERVED(7)
    VEXORA_RESERVED(8)
    STDMETHODIMP get_Width(long* pWidth) override;
    STDMETHODIMP get_Height(long* pHeight) override;

private:
    const long m_width;
    const long m_height;
};
