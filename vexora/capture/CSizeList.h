// The capture sizes of a video device, read from its capture pin's IAMStreamConfig
// capabilities when the list is made; selecting a size sets that capability's format on the
// pin. The selected size is the one of the pin's current format.
#pragma once

#include <streams.h>

#include <vector>

#include "CFilterDispatchImpl.h"
#include "ComPtr.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CSizeList : public CUnknown, public CFilterDispatchImpl<IVexoraSizeList, &IID_IVexoraSizeList>
{
public:
    // `pConfig` is the device pin's stream configuration, or null for a list without sizes.
    explicit CSizeList(IAMStreamConfig* pConfig);
    ~CSizeList() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Count(long* pCount) override;
    STDMETHODIMP get_Item(long index, IVexoraSizeEntry** ppEntry) override;
    VEXORA_RESERVED(9)
    STDMETHODIMP get_SelectedIndex(long* pIndex) override;
    STDMETHODIMP Select(long index) override;
    STDMETHODIMP Find(long width, long height, long* pIndex) override;

private:
    struct Size
    {
        long width;
        long height;
        AM_MEDIA_TYPE* type;
    };

    void ReadCapabilities();
    long IndexOf(long width, long height) const;

    CCritSec m_cs;
    ComPtr<IAMStreamConfig> m_config;
    std::vector<Size> m_sizes;
};

// Width and height of a video media type; false when it has no video header.
bool VideoSizeOfType(const AM_MEDIA_TYPE& type, long* pWidth, long* pHeight);
