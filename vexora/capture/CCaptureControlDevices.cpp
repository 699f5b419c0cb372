// The capture control's device, compressor and renderer selection, its lists and pages.
#include "CCaptureControl.h"

#include "CDeviceInfo.h"
#include "CPropertyFrame.h"
#include "CSizeList.h"
#include "CWaveInSource.h"
#include "CaptureModes.h"
#include "ComObject.h"
#include "PropertyPageSets.h"

// The numeric value of the kind is the index into m_lists, so DeviceKind and the five slots of
// that array have to stay in step. A new kind needs a slot there and a case in SelectDevice.
HRESULT CCaptureControl::ListOf(DeviceKind kind, IVexoraDeviceList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    CDeviceList* pList = m_lists[static_cast<int>(kind)];
    return pList->NonDelegatingQueryInterface(IID_IVexoraDeviceList, reinterpret_cast<void**>(ppList));
}

STDMETHODIMP CCaptureControl::get_AudioDevices(IVexoraDeviceList** ppList)
{
    return ListOf(DeviceKind::AudioDevice, ppList);
}

STDMETHODIMP CCaptureControl::get_VideoDevices(IVexoraDeviceList** ppList)
{
    return ListOf(DeviceKind::VideoDevice, ppList);
}

STDMETHODIMP CCaptureControl::get_AudioCompressors(IVexoraDeviceList** ppList)
{
    return ListOf(DeviceKind::AudioCompressor, ppList);
}

STDMETHODIMP CCaptureControl::get_VideoCompressors(IVexoraDeviceList** ppList)
{
    return ListOf(DeviceKind::VideoCompressor, ppList);
}

STDMETHODIMP CCaptureControl::get_AudioRenderers(IVexoraDeviceList** ppList)
{
    return ListOf(DeviceKind::AudioRenderer, ppList);
}

// Brings a filter and its name in line with the record. The two change together: a null record
// clears both, and a failed bind leaves both as they were. The test for a held filter matters as
// well as the name, because an ACM choice in SelectDevice stores a name with no filter.
HRESULT CCaptureControl::SelectFilter(const DeviceRecord* record, ComPtr<IBaseFilter>& filter, std::wstring& name)
{
    if (record == NULL)
    {
        filter.Reset();
        name.clear();
        return S_OK;
    }
    // The entry already held is kept: a device that allows one filter object would refuse a
    // second bind.
    if (filter && name == record->name)
    {
        return S_OK;
    }
    // The new filter is bound into a local first, so a failure returns with the earlier choice
    // still in place.
    ComPtr<IBaseFilter> bound;
    const HRESULT hr = BindDeviceFilter(*record, bound.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    // The previous filter goes before the new one is kept.
    filter = bound;
    name = record->name;
    return S_OK;
}

// Applies a choice made in one of the lists; a null record means nothing is selected. It is
// refused from Preparing onwards, because Prepare has already checked the mode against the current
// devices. The result is that of the selection alone: a preview that fails to restart does not
// show in it.
HRESULT CCaptureControl::SelectDevice(DeviceKind kind, const DeviceRecord* record)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state == VexoraCapturePreparing || m_state == VexoraCaptureCapturing || m_state == VexoraCapturePaused)
        {
            return VFW_E_WRONG_STATE;
        }
        // Stopping and starting the preview change the state silently, so the state from before is
        // compared once at the end. Going from previewing to stopped and back to previewing posts
        // nothing, while a first device that turns not ready into stopped posts one message.
        const long before = m_state;
        // The devices sit in the preview graph: it goes while the choice changes and comes back
        // with the new one, or starts when the preview was on but had nothing to show.
        StopPreviewGraph();
        HRESULT hr = S_OK;
        switch (kind)
        {
        case DeviceKind::VideoDevice:
            hr = SelectFilter(record, m_videoDevice, m_videoDeviceName);
            break;
        case DeviceKind::VideoCompressor:
            hr = SelectFilter(record, m_videoCompressor, m_videoCompressorName);
            break;
        case DeviceKind::AudioCompressor:
            // An ACM codec is identified by its format tag and has no filter here. Tag and filter
            // exclude each other: choosing a codec releases the filter, and choosing a filter or
            // nothing sets the tag to 0.
            if (record != NULL && record->acmFormatTag != 0)
            {
                m_audioCompressor.Reset();
                m_audioCompressorName = record->name;
                m_acmFormatTag = record->acmFormatTag;
            }
            else
            {
                hr = SelectFilter(record, m_audioCompressor, m_audioCompressorName);
                // The tag is cleared only after the bind succeeded, so a failed choice leaves an
                // earlier ACM codec fully selected.
                if (SUCCEEDED(hr))
                {
                    m_acmFormatTag = 0;
                }
            }
            break;
        case DeviceKind::AudioDevice:
            hr = SelectAudioDevice(record);
            break;
        case DeviceKind::AudioRenderer:
            // Only the name is kept. CreateAudioRenderer looks the device up each time a preview
            // is built and takes an empty name as the default renderer.
            m_audioRendererName = record != NULL ? record->name : std::wstring();
            break;
        }
        // This also runs after a failed selection, so the preview comes back with whatever is
        // still selected.
        StartPreviewGraph();
        // StartPreviewGraph returns without touching the state when the preview is off or has
        // nothing to show, so the state is worked out again here for the new selection.
        SetState(IdleState(), false);
        NotifyStateChange(before);
        return hr;
    });
}

// Makes a waveIn source for the device and replaces the kept source and name only once that source
// is complete. Any failure before then leaves the previous device selected.
HRESULT CCaptureControl::SelectAudioDevice(const DeviceRecord* record)
{
    if (record == NULL)
    {
        m_audioSource.Reset();
        m_audioDeviceName.clear();
        return S_OK;
    }
    // The lookup comes before the comparison with the current device, so selecting a device that
    // has gone fails even if it is the one already selected.
    const int device = WaveInDeviceOfName(record->name);
    if (device < 0)
    {
        return VFW_E_NO_CAPTURE_HARDWARE;
    }
    // The device already selected keeps the format chosen for it.
    if (m_audioSource && m_audioDeviceName == record->name)
    {
        return S_OK;
    }
    HRESULT hr = S_OK;
    CUnknown* pObject = CWaveInSource::CreateInstance(NULL, &hr);
    if (pObject == NULL)
    {
        return E_OUTOFMEMORY;
    }
    ComPtr<IBaseFilter> source;
    if (SUCCEEDED(hr))
    {
        // A new CUnknown object starts with a reference count of zero. Until the query below
        // succeeds nothing owns it.
        hr = static_cast<CWaveInSource*>(pObject)->SetDevice(static_cast<UINT>(device));
    }
    if (SUCCEEDED(hr))
    {
        hr = pObject->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(source.Receive()));
    }
    if (FAILED(hr))
    {
        // An empty source means no reference was ever taken, so the object has to be deleted by
        // hand. Once source holds one, its release destroys the object and a delete would be a
        // second one.
        if (!source)
        {
            delete pObject;
        }
        return hr;
    }
    m_audioSource = source;
    m_audioDeviceName = record->name;
    return S_OK;
}

namespace {

// The capture pin of the waveIn source, through which its recording format is read and set.
HRESULT SoundFormatPin(IBaseFilter* pSource, IAMStreamConfig** ppConfig)
{
    *ppConfig = NULL;
    // There is no source while no sound device is selected. Callers then get a failure, which
    // AudioDeviceFormat turns into an empty format and PageOf into no page.
    if (pSource == NULL)
    {
        return E_POINTER;
    }
    ComPtr<IPin> pin;
    const HRESULT hr = pSource->FindPin(L"Capture", pin.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    return pin->QueryInterface(IID_IAMStreamConfig, reinterpret_cast<void**>(ppConfig));
}

} // namespace

// The result stays all zeros when no sound device is selected or when its pin reports something
// other than a wave format. The plans for preview and capture take it as it is.
WAVEFORMATEX CCaptureControl::AudioDeviceFormat() const
{
    WAVEFORMATEX format = {};
    ComPtr<IAMStreamConfig> config;
    AM_MEDIA_TYPE* pmt = NULL;
    if (SUCCEEDED(SoundFormatPin(m_audioSource.Get(), config.Receive())) && SUCCEEDED(config->GetFormat(&pmt)))
    {
        if (IsEqualGUID(pmt->formattype, FORMAT_WaveFormatEx) && pmt->cbFormat >= sizeof(PCMWAVEFORMAT))
        {
            // Only the 16 bytes of PCMWAVEFORMAT are copied, so cbSize stays 0 and the result
            // never claims extra bytes that did not come along.
            CopyMemory(&format, pmt->pbFormat, sizeof(PCMWAVEFORMAT));
        }
        // GetFormat hands the media type over to the caller, so it is freed here whether or not
        // its format was usable.
        DeleteMediaType(pmt);
    }
    return format;
}

STDMETHODIMP CCaptureControl::get_VideoSizes(IVexoraSizeList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = NULL;
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        ComPtr<IAMStreamConfig> config;
        if (m_videoDevice)
        {
            ComPtr<IPin> pin;
            // The pin named "Capture" is the second try, for when FindFreePin finds no output pin.
            if (SUCCEEDED(FindFreePin(m_videoDevice.Get(), PINDIR_OUTPUT, pin.Receive())) ||
                SUCCEEDED(m_videoDevice->FindPin(L"Capture", pin.Receive())))
            {
                pin.As(IID_IAMStreamConfig, config);
            }
        }
        // The list is created even without a video device or a configurable pin; config is then
        // empty, and the caller still gets an object.
        CSizeList* pList = NewComObject<CSizeList>(config.Get());
        if (pList == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *ppList = pList;
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::get_VideoDeviceInfo(IVexoraDeviceInfo** ppInfo)
{
    CheckPointer(ppInfo, E_POINTER);
    *ppInfo = NULL;
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        CDeviceInfo* pInfo = NewComObject<CDeviceInfo>(FilterHasAudioOutput(m_videoDevice.Get()));
        if (pInfo == NULL)
        {
            return E_OUTOFMEMORY;
        }
        *ppInfo = pInfo;
        return S_OK;
    });
}

// There is one video device at a time, so 1 is the only valid index. The caller receives a
// reference to the very filter the graphs use, not a second instance.
STDMETHODIMP CCaptureControl::get_VideoSource(long index, IUnknown** ppSource)
{
    CheckPointer(ppSource, E_POINTER);
    *ppSource = NULL;
    if (index != 1)
    {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    if (!m_videoDevice)
    {
        return VFW_E_NOT_FOUND;
    }
    return m_videoDevice->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppSource));
}

// Call it with the lock held. When it returns true, object keeps the page's target alive and the
// caller frees pages.pElems with CoTaskMemFree.
bool CCaptureControl::PageOf(long kind, ComPtr<IUnknown>& object, CAUUID& pages)
{
    // The outputs are cleared before any early return, so HasPropertyPage can free pElems in every
    // case; CoTaskMemFree accepts null.
    pages.cElems = 0;
    pages.pElems = NULL;
    object.Reset();
    switch (kind)
    {
    case VexoraCaptureVideoCompressorPage:
    case VexoraCaptureAudioCompressorPage:
    {
        IBaseFilter* pFilter =
            kind == VexoraCaptureVideoCompressorPage ? m_videoCompressor.Get() : m_audioCompressor.Get();
        if (!PagesOfFilter(pFilter, pages))
        {
            return false;
        }
        object = ComPtr<IUnknown>(pFilter);
        return true;
    }
    case VexoraCaptureSoundDevicePage:
    {
        // Shown for the capture pin of the selected device's source, whose format it sets.
        ComPtr<IAMStreamConfig> config;
        // The pin is fetched first, so no page list is requested when there is no object to show
        // it for.
        if (FAILED(SoundFormatPin(m_audioSource.Get(), config.Receive())) ||
            !OwnPage(CLSID_VexoraSoundDevicePage, pages))
        {
            return false;
        }
        object = ComPtr<IUnknown>(config.Get());
        return true;
    }
    case VexoraCaptureFormatPage:
        // Shown for the control itself: it edits the settings the next AVI file is written with.
        if (m_targetFormat != VexoraTargetAvi || !OwnPage(CLSID_VexoraFormatPage, pages))
        {
            return false;
        }
        // GetOwner returns the controlling unknown, so the page sees the outer object when the
        // control is aggregated.
        object = ComPtr<IUnknown>(GetOwner());
        return true;
    default:
        return false;
    }
}

STDMETHODIMP CCaptureControl::HasPropertyPage(long kind, VARIANT_BOOL* pHas)
{
    CheckPointer(pHas, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        ComPtr<IUnknown> object;
        CAUUID pages;
        // The full lookup that ShowPropertyPage uses is made and its result dropped, so both
        // methods answer by the same conditions.
        const bool has = PageOf(kind, object, pages);
        CoTaskMemFree(pages.pElems);
        *pHas = has ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::ShowPropertyPage(long kind, long parentWindow)
{
    return GuardedCall([&]() -> HRESULT {
        ComPtr<IUnknown> object;
        CAUUID pages;
        {
            CTryLockGuard guard(m_lock);
            if (!PageOf(kind, object, pages))
            {
                return E_INVALIDARG;
            }
        }
        // The modal frame runs without the lock, so the control stays responsive to the
        // threads that read it meanwhile, and to the page that edits it.
        CPropertyFrame frame;
        // The reference in object keeps the target alive here even if another selection replaces
        // it while the frame is open. The window handle arrives as a long and is widened through
        // LONG_PTR, which sign-extends it as 64-bit Windows expects of 32-bit handle values.
        const HRESULT hr = frame.Show(reinterpret_cast<HWND>(static_cast<LONG_PTR>(parentWindow)), object.Get(), pages);
        CoTaskMemFree(pages.pElems);
        return hr;
    });
}
