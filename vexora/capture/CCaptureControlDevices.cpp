// The capture control's device, compressor and renderer selection, its lists and pages.
#include "CCaptureControl.h"

#include <olectl.h>

#include "CDeviceInfo.h"
#include "CSizeList.h"
#include "CaptureModes.h"
#include "ComObject.h"

HRESULT CCaptureControl::ListOf(DeviceKind kind, IVexoraDeviceList **ppList)
{
    CheckPointer(ppList, E_POINTER);
    CDeviceList *pList = m_lists[static_cast<int>(kind)];
    return pList->NonDelegatingQueryInterface(IID_IVexoraDeviceList, reinterpret_cast<void **>(ppList));
}

STDMETHODIMP CCaptureControl::get_AudioDevices(IVexoraDeviceList **ppList)
{
    return ListOf(DeviceKind::AudioDevice, ppList);
}

STDMETHODIMP CCaptureControl::get_VideoDevices(IVexoraDeviceList **ppList)
{
    return ListOf(DeviceKind::VideoDevice, ppList);
}

STDMETHODIMP CCaptureControl::get_AudioCompressors(IVexoraDeviceList **ppList)
{
    return ListOf(DeviceKind::AudioCompressor, ppList);
}

STDMETHODIMP CCaptureControl::get_VideoCompressors(IVexoraDeviceList **ppList)
{
    return ListOf(DeviceKind::VideoCompressor, ppList);
}

STDMETHODIMP CCaptureControl::get_AudioRenderers(IVexoraDeviceList **ppList)
{
    return ListOf(DeviceKind::AudioRenderer, ppList);
}

HRESULT CCaptureControl::SelectFilter(const DeviceRecord *record, ComPtr<IBaseFilter> &filter, std::wstring &name)
{
    if (record == NULL) {
        filter.Reset();
        name.clear();
        return S_OK;
    }
    // The entry already held is kept: a device that allows one filter object would refuse a
    // second bind.
    if (filter && name == record->name) {
        return S_OK;
    }
    ComPtr<IBaseFilter> bound;
    const HRESULT hr = BindDeviceFilter(*record, bound.Receive());
    if (FAILED(hr)) {
        return hr;
    }
    // The previous filter goes before the new one is kept.
    filter = bound;
    name = record->name;
    return S_OK;
}

HRESULT CCaptureControl::SelectDevice(DeviceKind kind, const DeviceRecord *record)
{
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        if (m_state == kStatePreparing || m_state == kStateCapturing || m_state == kStatePaused) {
            return VFW_E_WRONG_STATE;
        }
        const long before = m_state;
        const bool previewing = before == kStatePreviewing;
        if (previewing) {
            StopPreviewGraph();
        }
        HRESULT hr = S_OK;
        switch (kind) {
        case DeviceKind::VideoDevice:
            hr = SelectFilter(record, m_videoDevice, m_videoDeviceName);
            break;
        case DeviceKind::VideoCompressor:
            hr = SelectFilter(record, m_videoCompressor, m_videoCompressorName);
            break;
        case DeviceKind::AudioCompressor:
            if (record != NULL && record->acmFormatTag != 0) {
                m_audioCompressor.Reset();
                m_audioCompressorName = record->name;
                m_acmFormatTag = record->acmFormatTag;
            } else {
                hr = SelectFilter(record, m_audioCompressor, m_audioCompressorName);
                if (SUCCEEDED(hr)) {
                    m_acmFormatTag = 0;
                }
            }
            break;
        case DeviceKind::AudioDevice:
            if (record != NULL && WaveInDeviceOfName(record->name) < 0) {
                hr = VFW_E_NO_CAPTURE_HARDWARE;
            } else {
                m_audioDeviceName = record != NULL ? record->name : std::wstring();
            }
            break;
        case DeviceKind::AudioRenderer:
            m_audioRendererName = record != NULL ? record->name : std::wstring();
            break;
        }
        if (previewing) {
            StartPreviewGraph();
        }
        SetState(IdleState(), false);
        NotifyStateChange(before);
        return hr;
    });
}

STDMETHODIMP CCaptureControl::get_VideoSizes(IVexoraSizeList **ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = NULL;
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        ComPtr<IAMStreamConfig> config;
        if (m_videoDevice) {
            ComPtr<IPin> pin;
            if (SUCCEEDED(FindFreePin(m_videoDevice.Get(), PINDIR_OUTPUT, pin.Receive())) ||
                SUCCEEDED(m_videoDevice->FindPin(L"Capture", pin.Receive()))) {
                pin.As(IID_IAMStreamConfig, config);
            }
        }
        CSizeList *pList = NewComObject<CSizeList>(config.Get());
        if (pList == NULL) {
            return E_OUTOFMEMORY;
        }
        *ppList = pList;
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::get_VideoDeviceInfo(IVexoraDeviceInfo **ppInfo)
{
    CheckPointer(ppInfo, E_POINTER);
    *ppInfo = NULL;
    return GuardedCall([&]() -> HRESULT {
        CTryLockGuard guard(m_lock);
        CDeviceInfo *pInfo = NewComObject<CDeviceInfo>(FilterHasAudioOutput(m_videoDevice.Get()));
        if (pInfo == NULL) {
            return E_OUTOFMEMORY;
        }
        *ppInfo = pInfo;
        return S_OK;
    });
}

STDMETHODIMP CCaptureControl::get_VideoSource(long index, IUnknown **ppSource)
{
    CheckPointer(ppSource, E_POINTER);
    *ppSource = NULL;
    if (index != 1) {
        return E_INVALIDARG;
    }
    CTryLockGuard guard(m_lock);
    if (!m_videoDevice) {
        return VFW_E_NOT_FOUND;
    }
    return m_videoDevice->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(ppSource));
}

IBaseFilter *CCaptureControl::PageFilter(long kind) const
{
    if (kind == kPageVideoCompressor) {
        return m_videoCompressor.Get();
    }
    if (kind == kPageAudioCompressor) {
        return m_audioCompressor.Get();
    }
    return NULL;
}

namespace {

// The pages a filter offers; false (and nothing to free) when it offers none.
bool PagesOf(IBaseFilter *pFilter, CAUUID &pages)
{
    pages.cElems = 0;
    pages.pElems = NULL;
    ComPtr<ISpecifyPropertyPages> specify;
    if (pFilter == NULL ||
        FAILED(pFilter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void **>(specify.Receive()))) ||
        FAILED(specify->GetPages(&pages))) {
        return false;
    }
    if (pages.cElems == 0) {
        CoTaskMemFree(pages.pElems);
        pages.pElems = NULL;
        return false;
    }
    return true;
}

}  // namespace

STDMETHODIMP CCaptureControl::HasPropertyPage(long kind, VARIANT_BOOL *pHas)
{
    CheckPointer(pHas, E_POINTER);
    CTryLockGuard guard(m_lock);
    CAUUID pages;
    const bool has = PagesOf(PageFilter(kind), pages);
    CoTaskMemFree(pages.pElems);
    *pHas = has ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CCaptureControl::ShowPropertyPage(long kind, long parentWindow)
{
    return GuardedCall([&]() -> HRESULT {
        ComPtr<IBaseFilter> filter;
        CAUUID pages;
        {
            CTryLockGuard guard(m_lock);
            filter = ComPtr<IBaseFilter>(PageFilter(kind));
            if (!PagesOf(filter.Get(), pages)) {
                return E_INVALIDARG;
            }
        }
        // The modal frame runs without the lock, so the control stays responsive to the
        // threads that read it meanwhile.
        IUnknown *pUnknown = filter.Get();
        const HRESULT hr = OleCreatePropertyFrame(reinterpret_cast<HWND>(static_cast<LONG_PTR>(parentWindow)), 0, 0,
                                                  NULL, 1, &pUnknown, pages.cElems, pages.pElems, 0, 0, NULL);
        CoTaskMemFree(pages.pElems);
        return hr;
    });
}
