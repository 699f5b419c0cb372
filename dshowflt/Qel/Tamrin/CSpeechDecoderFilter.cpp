/*
 * Turns each KQEL frame into one block of PCM, stamped by its block number and not by the input
 * sample's times. The input's format block, kept in m_format, drives the offered output type, the
 * buffer size and, at StartStreaming, the per-block values Transform uses. Seeking queries go to
 * one object, made on demand, and Transform reads its seek start when a new count begins after a
 * discontinuity. m_csDecoder guards the pointer to that object.
 */
#include "CSpeechDecoderFilter.h"

#include <new>

#include "CSpeechDecoderOutputPin.h"
#include "CSpeechSeekingPassThru.h"
#include "FilterNameText.h"
#include "KqelMediaType.h"
#include "PropertyPageList.h"
#include "QelCodec.h"
#include "QelFrameHeader.h"
#include "QelParams.h"
#include "QelResult.h"
#include "TamrinGuids.h"

namespace {

const WCHAR kFilterName[] = L"Kova Speech Decoder";
const LONGLONG kUnitsPerSecond = 10000000;
// Seconds of PCM the output buffer holds.
const ULONGLONG kBufferSeconds = 30;

} // namespace

CUnknown* CALLBACK CSpeechDecoderFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    return CreatedObject(new (std::nothrow) CSpeechDecoderFilter(pUnk, phr), phr);
}

CSpeechDecoderFilter::CSpeechDecoderFilter(LPUNKNOWN pUnk, HRESULT*)
    : CTransformFilter(NAME("Kova Speech Decoder"), pUnk, CLSID_QelDecoder), m_format(), m_bytesPerSample(0),
      m_blockDuration(0), m_baseBlock(0), m_baseOffset(0), m_rebase(false), m_pSeeking(NULL)
{
}

CSpeechDecoderFilter::~CSpeechDecoderFilter()
{
    if (m_pSeeking != NULL)
    {
        m_pSeeking->NonDelegatingRelease();
    }
}

STDMETHODIMP CSpeechDecoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_ISeekingPassThru || riid == IID_IMediaPosition || riid == IID_IMediaSeeking)
    {
        HRESULT hr = S_OK;
        CSpeechSeekingPassThru* pSeeking = SeekingObject(&hr);
        if (pSeeking == NULL)
        {
            *ppv = NULL;
            return hr;
        }
        // The non-delegating query is needed because the object's ordinary QueryInterface goes to
        // its owner, which would lead back into this method without end.
        return pSeeking->NonDelegatingQueryInterface(riid, ppv);
    }
    if (riid == IID_IKMAVBase)
    {
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    }
    if (riid == IID_ISpeechDecoder)
    {
        return GetInterface(static_cast<ISpeechDecoder*>(this), ppv);
    }
    if (riid == IID_ISpecifyPropertyPages)
    {
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    }
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

CSpeechSeekingPassThru* CSpeechDecoderFilter::SeekingObject(HRESULT* phr)
{
    // The pins exist before the decoder lock is taken: the filter lock is never taken inside it.
    CBasePin* pInput = GetPin(0);
    CAutoLock lock(&m_csDecoder);
    if (m_pSeeking != NULL)
    {
        return m_pSeeking;
    }
    if (pInput == NULL)
    {
        *phr = E_OUTOFMEMORY;
        return NULL;
    }
    CSpeechSeekingPassThru* pSeeking = new (std::nothrow) CSpeechSeekingPassThru(GetOwner(), phr);
    if (pSeeking == NULL)
    {
        *phr = E_OUTOFMEMORY;
        return NULL;
    }
    // The filter holds the object by its non-delegating count, released in the destructor. An
    // ordinary AddRef would count on the owner, so the filter would keep itself alive.
    pSeeking->NonDelegatingAddRef();
    *phr = pSeeking->Init(FALSE, pInput);
    if (FAILED(*phr))
    {
        pSeeking->NonDelegatingRelease();
        return NULL;
    }
    // Stored only once Init has succeeded, so a failed attempt leaves NULL behind and the next
    // query tries again.
    m_pSeeking = pSeeking;
    return m_pSeeking;
}

LONGLONG CSpeechDecoderFilter::SeekStart()
{
    CAutoLock lock(&m_csDecoder);
    return m_pSeeking != NULL ? m_pSeeking->SeekStart() : 0;
}

CTransformOutputPin* CSpeechDecoderFilter::NewOutputPin(HRESULT* phr)
{
    return new (std::nothrow) CSpeechDecoderOutputPin(this, phr);
}

// --- ISpeechDecoder, ISpecifyPropertyPages, IKMAVBase ----------------------------------------

STDMETHODIMP CSpeechDecoderFilter::GetDecoderOption(LONG* pValue)
{
    CAutoLock lock(&m_csDecoder);
    CheckPointer(pValue, E_POINTER);
    return S_OK;
}

STDMETHODIMP CSpeechDecoderFilter::SetDecoderOption(LONG)
{
    CAutoLock lock(&m_csDecoder);
    return S_OK;
}

STDMETHODIMP CSpeechDecoderFilter::GetPages(CAUUID* pPages)
{
    CheckPointer(pPages, E_POINTER);
    return K_ListPropertyPages(pPages, {CLSID_QelDecoderAboutPage});
}

STDMETHODIMP CSpeechDecoderFilter::GetFilterName(BSTR* pName)
{
    return K_FilterNameText(kFilterName, pName);
}

// --- media types ---------------------------------------------------------------------------

HRESULT CSpeechDecoderFilter::CheckInputType(const CMediaType* mtIn)
{
    // A type that is not KQEL is an error, while a KQEL type with an unusable block gives S_FALSE.
    // Callers must compare with S_OK, as CheckTransform does, because SUCCEEDED accepts S_FALSE
    // too.
    if (!IsKqelMediaType(*mtIn))
    {
        return E_INVALIDARG;
    }
    // One channel, the whole 124-byte block and parameters the codec can run on.
    QEL_FORMAT_BLOCK format;
    return QelReadFormatBlock(mtIn->Format(), mtIn->FormatLength(), &format) ? S_OK : S_FALSE;
}

HRESULT CSpeechDecoderFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    const HRESULT hr = CheckInputType(mtIn);
    if (hr != S_OK)
    {
        return hr;
    }
    if (!IsEqualGUID(*mtOut->FormatType(), FORMAT_WaveFormatEx) || !IsEqualGUID(*mtOut->Type(), MEDIATYPE_Audio) ||
        !(IsEqualGUID(*mtOut->Subtype(), MEDIASUBTYPE_WAVE) || IsEqualGUID(*mtOut->Subtype(), MEDIASUBTYPE_PCM)))
    {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT CSpeechDecoderFilter::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CheckPointer(pMediaType, E_POINTER);
    CAutoLock lock(&m_csFilter);
    if (m_pInput == NULL || !m_pInput->IsConnected())
    {
        return E_UNEXPECTED;
    }
    if (iPosition < 0)
    {
        return E_INVALIDARG;
    }
    if (iPosition > 0)
    {
        return VFW_S_NO_MORE_ITEMS;
    }
    const QEL_CODEC_PARAMS& params = m_format.params;
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = m_format.nChannels;
    wfx.nSamplesPerSec = m_format.nSamplesPerSec;
    wfx.wBitsPerSample = static_cast<WORD>(params.uBitsPerSample);
    // Widened to 64 bits before multiplying. For 16 bits at 8000 Hz this gives 16 * 8000 / 8 =
    // 16000 bytes per second.
    wfx.nAvgBytesPerSec = static_cast<DWORD>(ULONGLONG(params.uBitsPerSample) * wfx.nSamplesPerSec / 8);
    wfx.nBlockAlign = static_cast<WORD>(params.uBlockAlign);
    wfx.cbSize = 0;

    pMediaType->InitMediaType();
    pMediaType->SetType(&MEDIATYPE_Audio);
    pMediaType->SetSubtype(&MEDIASUBTYPE_PCM);
    pMediaType->SetFormatType(&FORMAT_WaveFormatEx);
    pMediaType->SetTemporalCompression(FALSE);
    pMediaType->SetSampleSize(wfx.nAvgBytesPerSec);
    if (!pMediaType->SetFormat(reinterpret_cast<const BYTE*>(&wfx), sizeof(wfx)))
    {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CSpeechDecoderFilter::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    CheckPointer(pAllocator, E_POINTER);
    CheckPointer(pProp, E_POINTER);
    if (m_pInput == NULL || !m_pInput->IsConnected())
    {
        return E_UNEXPECTED;
    }
    // For 16 bits at 8000 Hz this is 16000 * 30 = 480000 bytes.
    ULONGLONG bytes = ULONGLONG(m_format.params.uBitsPerSample) * m_format.nSamplesPerSec / 8 * kBufferSeconds;
    // Whatever the stream's header says, one decoded block must fit.
    const ULONGLONG block = QelPcmBlockBytes(m_format.params);
    if (bytes < block)
    {
        bytes = block;
    }
    return RequestAllocatorBuffer(pAllocator, pProp, bytes);
}

HRESULT CSpeechDecoderFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt)
{
    // Both directions take the parameters from the input connection.
    const CMediaType& input = direction == PINDIR_INPUT ? *pmt : m_pInput->CurrentMediaType();
    // An unreadable block resets m_format to zeros, so no parameters of an earlier connection
    // linger. The call still returns S_OK; StartStreaming is where the parameters are validated.
    if (!QelReadFormatBlock(input.Format(), input.FormatLength(), &m_format))
    {
        m_format = QEL_FORMAT_BLOCK();
    }
    // The PCM type follows from the input's parameters, so an output that is already connected has
    // to be reconnected with the new type.
    if (direction == PINDIR_INPUT && m_pOutput != NULL && m_pOutput->IsConnected())
    {
        CMediaType mt;
        if (GetMediaType(0, &mt) == S_OK)
        {
            ReconnectPin(m_pOutput, &mt);
        }
    }
    return S_OK;
}

// --- streaming -----------------------------------------------------------------------------

HRESULT CSpeechDecoderFilter::StartStreaming()
{
    const QEL_CODEC_PARAMS& params = m_format.params;
    // Checked first, because the block duration below divides by the sample rate.
    if (!QelValidateParams(params))
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    m_bytesPerSample = params.uBitsPerSample / 8;
    m_baseBlock = 0;
    m_baseOffset = 0;
    m_rebase = false;
    // In 100-ns units, rounded down: 240 samples at 8000 Hz give 240 * 10000000 / 8000 = 300000,
    // or 30 ms. Transform multiplies this whole number, so one block's stop time equals the next
    // one's start.
    m_blockDuration = LONGLONG(params.BlockSize) * kUnitsPerSecond / params.uSamplesPerSec;
    return S_OK;
}

HRESULT CSpeechDecoderFilter::Transform(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE* pFrame = NULL;
    QelFrameInfo info = {};
    const long length = pIn->GetActualDataLength();
    // The tests run in this order so that the header check sees neither a failed pointer nor a
    // negative length turned into a huge size_t.
    const bool good = SUCCEEDED(pIn->GetPointer(&pFrame)) && length > 0 &&
                      QelCheckFrameHeader(pFrame, static_cast<size_t>(length), &info);

    // At this point m_rebase still holds the mark of the previous sample; this sample's own mark
    // replaces it below.
    if (m_rebase && good)
    {
        m_baseBlock = info.blockNumber;
        // Distance from the seek point to this frame, kept only if it exceeds one block. With a
        // duration of 300000 and a seek to 10000000, block 36 gives 10800000 - 10000000 = 800000,
        // which becomes the offset; block 34 gives 200000, so the offset is 0.
        const LONGLONG t = LONGLONG(info.blockNumber) * m_blockDuration - SeekStart();
        m_baseOffset = t > m_blockDuration ? t : 0;
    }
    // The frame after one marked as a discontinuity starts the new count.
    m_rebase = pIn->IsDiscontinuity() == S_OK;
    pOut->SetDiscontinuity(m_rebase ? TRUE : FALSE);
    if (!good)
    {
        // S_FALSE makes the transform base drop the output sample and carry on, so a damaged frame
        // costs one block and does not stop the stream. A failed decode below ends the same way.
        return S_FALSE;
    }

    BYTE* pPcm = NULL;
    if (FAILED(pOut->GetPointer(&pPcm)) || pOut->GetSize() <= 0 ||
        QelDecodeBlock(m_format.params, pPcm, static_cast<size_t>(pOut->GetSize()), info.payload, info.payloadLength) !=
            QEL_OK)
    {
        return S_FALSE;
    }
    pOut->SetActualDataLength(static_cast<long>(m_bytesPerSample * m_format.params.BlockSize));
    // The 32-bit subtraction wraps, so the count carries on when block numbers run over: base
    // 4294967295 and block 1 give k = 2. With a duration of 300000 and an offset of 800000, k = 2
    // is stamped 1400000 to 1700000.
    const LONGLONG k = static_cast<uint32_t>(info.blockNumber - m_baseBlock);
    REFERENCE_TIME start = k * m_blockDuration + m_baseOffset;
    REFERENCE_TIME stop = (k + 1) * m_blockDuration + m_baseOffset;
    pOut->SetTime(&start, &stop);
    return S_OK;
}
