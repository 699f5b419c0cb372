#include "CCodecTransformOutputPin.h"

#include "CCodecTransformFilter.h"
#include "CCodecTransformInputPin.h"

CCodecTransformOutputPin::CCodecTransformOutputPin(CCodecTransformFilter* pFilter, HRESULT* phr)
    : CDynamicOutputPin(NAME("Codec transform output pin"), pFilter, &pFilter->m_csFilter, phr, L"XForm Out"),
      m_pTransformFilter(pFilter), m_pPosition(NULL), m_currentFrame(0), m_startFrame(0), m_frameCount(0),
      m_positionsSet(false), m_countKnown(false)
{
}

CCodecTransformOutputPin::~CCodecTransformOutputPin()
{
    if (m_pPosition != NULL)
        m_pPosition->Release();
}

HRESULT CCodecTransformOutputPin::CreatePassThrough()
{
    if (m_pPosition != NULL)
        return S_OK;
    return CreatePosPassThru(GetOwner(), FALSE, static_cast<IPin*>(m_pTransformFilter->InputPin()), &m_pPosition);
}

STDMETHODIMP CCodecTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = NULL;
    return GuardedCall([&]() -> HRESULT {
        if (riid == IID_IMediaSeeking)
            return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
        if (riid == IID_IMediaPosition)
        {
            const HRESULT hr = CreatePassThrough();
            if (FAILED(hr))
                return hr;
            return m_pPosition->QueryInterface(riid, ppv);
        }
        if (riid == IID_IAMVideoCompression)
            return m_pTransformFilter->GetOwner()->QueryInterface(riid, ppv);
        return CDynamicOutputPin::NonDelegatingQueryInterface(riid, ppv);
    });
}

STDMETHODIMP CCodecTransformOutputPin::QueryId(LPWSTR* Id)
{
    return CopyPinId(L"Out", Id);
}

HRESULT CCodecTransformOutputPin::CheckConnect(IPin* pPin)
{
    CCodecTransformInputPin* pInput = m_pTransformFilter->InputPin();
    if (pInput == NULL || !pInput->IsConnected())
        return E_UNEXPECTED;
    const HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pPin);
    if (FAILED(hr))
        return hr;
    return CDynamicOutputPin::CheckConnect(pPin);
}

HRESULT CCodecTransformOutputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CDynamicOutputPin::BreakConnect();
}

HRESULT CCodecTransformOutputPin::CompleteConnect(IPin* pReceivePin)
{
    const HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, pReceivePin);
    if (FAILED(hr))
        return hr;
    return CDynamicOutputPin::CompleteConnect(pReceivePin);
}

HRESULT CCodecTransformOutputPin::CheckMediaType(const CMediaType* pmt)
{
    CCodecTransformInputPin* pInput = m_pTransformFilter->InputPin();
    if (pInput == NULL || !pInput->IsConnected())
        return E_INVALIDARG;
    return m_pTransformFilter->CheckTransform(&pInput->CurrentMediaType(), pmt);
}

HRESULT CCodecTransformOutputPin::SetMediaType(const CMediaType* pmt)
{
    const HRESULT hr = CDynamicOutputPin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, pmt);
}

HRESULT CCodecTransformOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    return m_pTransformFilter->DecideBufferSize(pAlloc, pProp);
}

HRESULT CCodecTransformOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CCodecTransformInputPin* pInput = m_pTransformFilter->InputPin();
    if (pInput == NULL || !pInput->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    return m_pTransformFilter->GetMediaType(iPosition, pMediaType);
}

STDMETHODIMP CCodecTransformOutputPin::Notify(IBaseFilter*, Quality q)
{
    return GuardedCall([&]() -> HRESULT {
        const HRESULT hr = m_pTransformFilter->AlterQuality(q);
        if (hr != S_FALSE)
            return hr;
        return m_pTransformFilter->InputPin()->PassNotify(q);
    });
}

IMediaSeeking* CCodecTransformOutputPin::PassThroughSeeking()
{
    if (FAILED(CreatePassThrough()))
        return NULL;
    IMediaSeeking* pSeeking = NULL;
    if (FAILED(m_pPosition->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pSeeking))))
        return NULL;
    return pSeeking;
}

template <class Call>
HRESULT CCodecTransformOutputPin::Forward(Call call)
{
    return GuardedCall([&]() -> HRESULT {
        IMediaSeeking* pSeeking = PassThroughSeeking();
        if (pSeeking == NULL)
            return E_NOTIMPL;
        const HRESULT hr = call(pSeeking);
        pSeeking->Release();
        return hr;
    });
}

LONGLONG CCodecTransformOutputPin::ToFrames(LONGLONG position)
{
    GUID format = TIME_FORMAT_MEDIA_TIME;
    GetTimeFormat(&format);
    if (format == TIME_FORMAT_FRAME)
        return position;
    return position / CCodecTransformFilter::FRAME_DURATION;
}

STDMETHODIMP CCodecTransformOutputPin::GetCapabilities(DWORD* p)
{
    return Forward([&](IMediaSeeking* s) { return s->GetCapabilities(p); });
}

STDMETHODIMP CCodecTransformOutputPin::CheckCapabilities(DWORD* p)
{
    return Forward([&](IMediaSeeking* s) { return s->CheckCapabilities(p); });
}

STDMETHODIMP CCodecTransformOutputPin::IsFormatSupported(const GUID* p)
{
    return Forward([&](IMediaSeeking* s) { return s->IsFormatSupported(p); });
}

STDMETHODIMP CCodecTransformOutputPin::QueryPreferredFormat(GUID* p)
{
    return Forward([&](IMediaSeeking* s) { return s->QueryPreferredFormat(p); });
}

STDMETHODIMP CCodecTransformOutputPin::GetTimeFormat(GUID* p)
{
    return Forward([&](IMediaSeeking* s) { return s->GetTimeFormat(p); });
}

STDMETHODIMP CCodecTransformOutputPin::IsUsingTimeFormat(const GUID* p)
{
    return Forward([&](IMediaSeeking* s) { return s->IsUsingTimeFormat(p); });
}

STDMETHODIMP CCodecTransformOutputPin::SetTimeFormat(const GUID* p)
{
    return Forward([&](IMediaSeeking* s) { return s->SetTimeFormat(p); });
}

STDMETHODIMP CCodecTransformOutputPin::GetDuration(LONGLONG* pDuration)
{
    const HRESULT hr = Forward([&](IMediaSeeking* s) { return s->GetDuration(pDuration); });
    if (SUCCEEDED(hr) && pDuration != NULL)
    {
        const LONGLONG count = ToFrames(*pDuration);
        CAutoLock lock(&m_csPosition);
        m_frameCount = count;
        m_countKnown = count != 0;
    }
    return hr;
}

STDMETHODIMP CCodecTransformOutputPin::GetStopPosition(LONGLONG* p)
{
    return Forward([&](IMediaSeeking* s) { return s->GetStopPosition(p); });
}

STDMETHODIMP CCodecTransformOutputPin::GetCurrentPosition(LONGLONG* p)
{
    return Forward([&](IMediaSeeking* s) { return s->GetCurrentPosition(p); });
}

STDMETHODIMP CCodecTransformOutputPin::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                                         const GUID* pSourceFormat)
{
    return Forward(
        [&](IMediaSeeking* s) { return s->ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat); });
}

STDMETHODIMP CCodecTransformOutputPin::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                                    DWORD dwStopFlags)
{
    if (pCurrent != NULL && (dwCurrentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning)
    {
        const LONGLONG frame = ToFrames(*pCurrent);
        CAutoLock lock(&m_csPosition);
        m_currentFrame = frame;
        m_startFrame = frame;
        m_positionsSet = true;
    }
    return Forward([&](IMediaSeeking* s) { return s->SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags); });
}

STDMETHODIMP CCodecTransformOutputPin::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    return Forward([&](IMediaSeeking* s) { return s->GetPositions(pCurrent, pStop); });
}

STDMETHODIMP CCodecTransformOutputPin::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    return Forward([&](IMediaSeeking* s) { return s->GetAvailable(pEarliest, pLatest); });
}

STDMETHODIMP CCodecTransformOutputPin::SetRate(double dRate)
{
    return Forward([&](IMediaSeeking* s) { return s->SetRate(dRate); });
}

STDMETHODIMP CCodecTransformOutputPin::GetRate(double* pdRate)
{
    return Forward([&](IMediaSeeking* s) { return s->GetRate(pdRate); });
}

STDMETHODIMP CCodecTransformOutputPin::GetPreroll(LONGLONG* pllPreroll)
{
    return Forward([&](IMediaSeeking* s) { return s->GetPreroll(pllPreroll); });
}

void CCodecTransformOutputPin::SetFrameFromSample(LONGLONG frame, bool stopped)
{
    CAutoLock lock(&m_csPosition);
    if (m_positionsSet)
        frame += m_startFrame;
    if (stopped)
        frame = 1;
    if (m_countKnown && frame > m_frameCount)
        frame = m_frameCount;
    m_currentFrame = frame;
}

void CCodecTransformOutputPin::ResetFramePosition()
{
    CAutoLock lock(&m_csPosition);
    m_currentFrame = 0;
    m_startFrame = 0;
    m_positionsSet = false;
}

void CCodecTransformOutputPin::OnRun()
{
    CAutoLock lock(&m_csPosition);
    if (m_currentFrame < 2)
        m_positionsSet = false;
}

LONGLONG CCodecTransformOutputPin::CurrentFrame()
{
    CAutoLock lock(&m_csPosition);
    return m_currentFrame;
}
