#include "MixingRendererStandIn.h"

#include <cstring>
#include <memory>
#include <new>

#include "MixingRenderer.h"

namespace {

const DWORD kMostStreams = 16;

class CMixingRenderer;

class CMixingInputPin : public CBaseInputPin
{
public:
    CMixingInputPin(CMixingRenderer* pRenderer, CCritSec* pLock, LPCWSTR name, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pType) override
    {
        const bool picture = *pType->Type() == MEDIATYPE_Video && *pType->Subtype() == MEDIASUBTYPE_RGB24 &&
                             *pType->FormatType() == FORMAT_VideoInfo &&
                             pType->FormatLength() >= sizeof(VIDEOINFOHEADER);
        return picture ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP BeginFlush() override
    {
        const HRESULT hr = CBaseInputPin::BeginFlush();
        Wake();
        return hr;
    }

    void Wake() { m_wake.Set(); }
    MixingRendererStandIn::Presented Presented()
    {
        CAutoLock lock(&m_csPresented);
        return m_presented;
    }

private:
    CMixingRenderer* m_pRenderer;
    CAMEvent m_wake;
    CCritSec m_csPresented;
    MixingRendererStandIn::Presented m_presented;
};

class CMixingRenderer : public CBaseFilter, public IVMRFilterConfig, public IVMRFilterConfig9
{
public:
    CMixingRenderer(MixingRendererStandIn::Config config, HRESULT* phr)
        : CBaseFilter(NAME("Mixing renderer stand-in"), NULL, &m_csFilter, CLSID_VideoRendererDefault, phr),
          m_config(config)
    {
        AddInputs(1, phr);
    }
    ~CMixingRenderer() override
    {
        if (m_pPosition != NULL)
        {
            m_pPosition->Release();
        }
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        CheckPointer(ppv, E_POINTER);
        if (riid == IID_IVMRFilterConfig && m_config == MixingRendererStandIn::Config::Vmr7)
        {
            return GetInterface(static_cast<IVMRFilterConfig*>(this), ppv);
        }
        if (riid == IID_IVMRFilterConfig9 && m_config == MixingRendererStandIn::Config::Vmr9)
        {
            return GetInterface(static_cast<IVMRFilterConfig9*>(this), ppv);
        }
        if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition)
        {
            // Seeking goes upstream from the picture's input, as a renderer's does.
            CAutoLock lock(&m_csFilter);
            if (m_pPosition == NULL)
            {
                const HRESULT hr = CreatePosPassThru(GetOwner(), TRUE, m_inputs.front().get(), &m_pPosition);
                if (FAILED(hr))
                {
                    *ppv = NULL;
                    return hr;
                }
            }
            return m_pPosition->QueryInterface(riid, ppv);
        }
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    int GetPinCount() override
    {
        CAutoLock lock(&m_csFilter);
        return static_cast<int>(m_inputs.size());
    }
    CBasePin* GetPin(int n) override
    {
        CAutoLock lock(&m_csFilter);
        return n >= 0 && n < static_cast<int>(m_inputs.size()) ? m_inputs[static_cast<size_t>(n)].get() : NULL;
    }
    STDMETHODIMP Stop() override { return Woken(CBaseFilter::Stop()); }
    STDMETHODIMP Pause() override { return Woken(CBaseFilter::Pause()); }
    STDMETHODIMP Run(REFERENCE_TIME start) override { return Woken(CBaseFilter::Run(start)); }

    // The configuration of both renderers' interfaces: only the stream count is kept, and it is
    // taken once, before anything connects.
    STDMETHODIMP SetImageCompositor(IVMRImageCompositor*) override { return E_NOTIMPL; }
    STDMETHODIMP SetImageCompositor(IUnknown*) override { return E_NOTIMPL; }
    STDMETHODIMP SetNumberOfStreams(DWORD streams) override
    {
        CAutoLock lock(&m_csFilter);
        if (streams == 0 || streams > kMostStreams)
        {
            return E_INVALIDARG;
        }
        if (m_configured || m_inputs.front()->IsConnected())
        {
            return E_FAIL;
        }
        HRESULT hr = S_OK;
        AddInputs(static_cast<int>(streams) - 1, &hr);
        m_configured = true;
        IncrementPinVersion();
        return hr;
    }
    STDMETHODIMP GetNumberOfStreams(DWORD* pStreams) override
    {
        CheckPointer(pStreams, E_POINTER);
        CAutoLock lock(&m_csFilter);
        *pStreams = m_configured ? static_cast<DWORD>(m_inputs.size()) : 0;
        return S_OK;
    }
    STDMETHODIMP SetRenderingPrefs(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetRenderingPrefs(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRenderingMode(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetRenderingMode(DWORD*) override { return E_NOTIMPL; }

    // Holds a picture until its start time has passed on the graph's clock in a run, as a renderer
    // does; S_FALSE when a stop or a flush comes first.
    HRESULT WaitForItsTime(CMixingInputPin* pPin, IMediaSample* pSample, CAMEvent& wake)
    {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        const bool timed = SUCCEEDED(pSample->GetTime(&start, &stop));
        for (;;)
        {
            DWORD waitMs = INFINITE;
            {
                CAutoLock lock(&m_csFilter);
                if (m_State == State_Stopped || pPin->IsFlushing())
                {
                    return S_FALSE;
                }
                if (m_State == State_Running)
                {
                    REFERENCE_TIME now = 0;
                    if (!timed || m_pClock == NULL || FAILED(m_pClock->GetTime(&now)))
                    {
                        return S_OK;
                    }
                    const REFERENCE_TIME ahead = static_cast<REFERENCE_TIME>(m_tStart) + start - now;
                    if (ahead <= 0)
                    {
                        return S_OK;
                    }
                    waitMs = static_cast<DWORD>(ahead / 10000 + 1);
                }
            }
            wake.Wait(waitMs);
        }
    }

    MixingRendererStandIn::Presented PresentedBy(int input)
    {
        CAutoLock lock(&m_csFilter);
        return input >= 0 && input < static_cast<int>(m_inputs.size())
                   ? m_inputs[static_cast<size_t>(input)]->Presented()
                   : MixingRendererStandIn::Presented();
    }

private:
    void AddInputs(int count, HRESULT* phr)
    {
        for (int i = 0; i < count && SUCCEEDED(*phr); ++i)
        {
            const std::wstring name = L"Input" + std::to_wstring(m_inputs.size() + 1);
            std::unique_ptr<CMixingInputPin> pin(new (std::nothrow)
                                                     CMixingInputPin(this, &m_csFilter, name.c_str(), phr));
            if (!pin)
            {
                *phr = E_OUTOFMEMORY;
                return;
            }
            m_inputs.push_back(std::move(pin));
        }
    }
    HRESULT Woken(HRESULT hr)
    {
        CAutoLock lock(&m_csFilter);
        for (const std::unique_ptr<CMixingInputPin>& input : m_inputs)
        {
            input->Wake();
        }
        return hr;
    }

    CCritSec m_csFilter;
    const MixingRendererStandIn::Config m_config;
    std::vector<std::unique_ptr<CMixingInputPin>> m_inputs;
    bool m_configured = false;
    IUnknown* m_pPosition = NULL;
};

CMixingInputPin::CMixingInputPin(CMixingRenderer* pRenderer, CCritSec* pLock, LPCWSTR name, HRESULT* phr)
    : CBaseInputPin(NAME("Mixing renderer stand-in input"), pRenderer, pLock, phr, name), m_pRenderer(pRenderer),
      m_wake(FALSE, phr)
{
}

STDMETHODIMP CMixingInputPin::Receive(IMediaSample* pSample)
{
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
    {
        return hr;
    }
    hr = m_pRenderer->WaitForItsTime(this, pSample, m_wake);
    BYTE* pData = NULL;
    if (hr != S_OK || FAILED(pSample->GetPointer(&pData)) || pSample->GetActualDataLength() < 3)
    {
        return hr;
    }
    CAutoLock lock(&m_csPresented);
    ++m_presented.pictures;
    std::memcpy(m_presented.firstPixel, pData, sizeof(m_presented.firstPixel));
    return S_OK;
}

CMixingRenderer* RendererOf(const ComPtr<IBaseFilter>& made)
{
    return static_cast<CMixingRenderer*>(made.Get());
}

} // namespace

MixingRendererStandIn::MixingRendererStandIn(Config config) : m_config(config)
{
    StandIn(CLSID_VideoRendererDefault);
}

HRESULT STDMETHODCALLTYPE MixingRendererStandIn::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = NULL;
    if (pOuter != NULL)
    {
        return CLASS_E_NOAGGREGATION;
    }
    HRESULT hr = S_OK;
    CMixingRenderer* pRenderer = new (std::nothrow) CMixingRenderer(m_config, &hr);
    if (pRenderer == NULL)
    {
        return E_OUTOFMEMORY;
    }
    pRenderer->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
    {
        hr = pRenderer->NonDelegatingQueryInterface(riid, ppv);
    }
    if (SUCCEEDED(hr))
    {
        m_made.push_back(ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(pRenderer)));
    }
    pRenderer->NonDelegatingRelease();
    return hr;
}

int MixingRendererStandIn::Inputs() const
{
    return m_made.empty() ? 0 : RendererOf(m_made.back())->GetPinCount();
}

MixingRendererStandIn::Presented MixingRendererStandIn::PresentedBy(int input) const
{
    return m_made.empty() ? Presented() : RendererOf(m_made.back())->PresentedBy(input);
}
