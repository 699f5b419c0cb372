/*
 * Cuts mono PCM into codec blocks and sends each one on as a KQEL frame, stamped from a running
 * block count and not from the input's times. Input format and settings together give m_params,
 * which is rebuilt when either changes; a new input type or block setting also reconnects the
 * output. Receive feeds m_carry and encodes the blocks it returns, and EndOfStream encodes the
 * remainder. m_csSettings guards the settings and the budget; a method that holds both locks takes
 * m_csFilter first.
 */
#include "CSpeechEncoderFilter.h"

#include <new>

#include "ComPtr.h"
#include "EncoderOptionsKey.h"
#include "FilterNameText.h"
#include "KqelMediaType.h"
#include "PropertyPageList.h"
#include "QelCodec.h"
#include "QelEncoderOptions.h"
#include "QelParams.h"
#include "UlvadeGuids.h"

namespace {

const WCHAR kFilterName[] = L"Kova Speech Encoder";

// The input's wave format; a plain PCM header (16 bytes) has no cbSize, which stays 0.
WAVEFORMATEX WaveFormatOf(const CMediaType* pmt)
{
    WAVEFORMATEX wfx = {};
    if (pmt->Format() != NULL)
    {
        // Copies no more than the structure holds, so a 40-byte WAVEFORMATEXTENSIBLE is cut to its
        // first 18 bytes.
        CopyMemory(&wfx, pmt->Format(), pmt->FormatLength() < sizeof(wfx) ? pmt->FormatLength() : sizeof(wfx));
    }
    return wfx;
}

// CheckInputType tests a proposed input with the same calculation that RebuildCodecParams later
// uses for m_params, so what is accepted is what the codec will run on. Keep both on this
// function.
QEL_CODEC_PARAMS ParamsFor(const WAVEFORMATEX& wfx, const QEL_ENCODER_OPTIONS& settings)
{
    return QelBuildCodecParams(wfx.nChannels, wfx.nSamplesPerSec, wfx.wBitsPerSample, wfx.nBlockAlign,
                               settings.BlockSize, settings.MaxSilentPower);
}

} // namespace

CUnknown* CALLBACK CSpeechEncoderFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    return CreatedObject(new (std::nothrow) CSpeechEncoderFilter(pUnk, phr), phr);
}

CSpeechEncoderFilter::CSpeechEncoderFilter(LPUNKNOWN pUnk, HRESULT*)
    : CTransformFilter(NAME("Kova Speech Encoder"), pUnk, CLSID_QelEncoder), m_inputFormat(), m_params(),
      m_settings(ReadEncoderOptions()), m_budget(0), m_blockCounter(0), m_timePerSample(0.0)
{
}

CSpeechEncoderFilter::~CSpeechEncoderFilter()
{
    // Settings are saved once, here, and not at each put; until then a change lives only in this
    // instance.
    WriteEncoderOptions(m_settings);
}

STDMETHODIMP CSpeechEncoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAudioInputFormat)
    {
        return GetInterface(static_cast<IAudioInputFormat*>(this), ppv);
    }
    if (riid == IID_ISpecifyPropertyPages)
    {
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    }
    if (riid == IID_IKMAVBase)
    {
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    }
    if (riid == IID_IQelEncoderDisp)
    {
        return GetInterface(static_cast<IQelEncoderDisp*>(this), ppv);
    }
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// --- settings ------------------------------------------------------------------------------

HRESULT CSpeechEncoderFilter::GetSetting(uint32_t QEL_ENCODER_OPTIONS::*setting, LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    CAutoLock lock(&m_csSettings);
    *pVal = static_cast<LONG>(m_settings.*setting);
    return S_OK;
}

HRESULT CSpeechEncoderFilter::PutBlockSetting(uint32_t QEL_ENCODER_OPTIONS::*setting, LONG value)
{
    {
        // The stop check and the write happen under one hold of the filter lock, so streaming
        // cannot start between them. If the filter is not stopped, nothing changes and the caller
        // gets S_FALSE, which SUCCEEDED accepts.
        CAutoLock state(&m_csFilter);
        if (!IsStopped())
        {
            return S_FALSE;
        }
        CAutoLock lock(&m_csSettings);
        m_settings.*setting = static_cast<uint32_t>(value);
        RebuildCodecParams();
    }
    // Runs after both locks are released. GetMediaType takes m_csFilter, and taking it while
    // m_csSettings is held would reverse the lock order.
    ReconnectOutput();
    return S_OK;
}

STDMETHODIMP CSpeechEncoderFilter::get_BlockSize(LONG* pVal)
{
    return GetSetting(&QEL_ENCODER_OPTIONS::BlockSize, pVal);
}

STDMETHODIMP CSpeechEncoderFilter::put_BlockSize(LONG newVal)
{
    return PutBlockSetting(&QEL_ENCODER_OPTIONS::BlockSize, newVal);
}

STDMETHODIMP CSpeechEncoderFilter::get_Quantizer(LONG* pVal)
{
    return GetSetting(&QEL_ENCODER_OPTIONS::Quantizer, pVal);
}

STDMETHODIMP CSpeechEncoderFilter::put_Quantizer(LONG newVal)
{
    return PutBlockSetting(&QEL_ENCODER_OPTIONS::Quantizer, newVal);
}

STDMETHODIMP CSpeechEncoderFilter::get_MaxSilentPower(LONG* pVal)
{
    return GetSetting(&QEL_ENCODER_OPTIONS::MaxSilentPower, pVal);
}

STDMETHODIMP CSpeechEncoderFilter::put_MaxSilentPower(LONG newVal)
{
    return PutBlockSetting(&QEL_ENCODER_OPTIONS::MaxSilentPower, newVal);
}

STDMETHODIMP CSpeechEncoderFilter::get_BitPerSec(LONG* pVal)
{
    return GetSetting(&QEL_ENCODER_OPTIONS::BitPerSec, pVal);
}

STDMETHODIMP CSpeechEncoderFilter::put_BitPerSec(LONG newVal)
{
    // Allowed while streaming: the next block takes the new budget.
    CAutoLock lock(&m_csSettings);
    m_settings.BitPerSec = static_cast<uint32_t>(newVal);
    RecomputeBudget();
    return S_OK;
}

STDMETHODIMP CSpeechEncoderFilter::get_SamplingFreq(LONG* pVal)
{
    return GetSetting(&QEL_ENCODER_OPTIONS::SamplingFreq, pVal);
}

STDMETHODIMP CSpeechEncoderFilter::put_SamplingFreq(LONG newVal)
{
    {
        CAutoLock state(&m_csFilter);
        if (!IsStopped())
        {
            return S_FALSE;
        }
        CAutoLock lock(&m_csSettings);
        // This is a ceiling on the input rate, enforced by CheckInputType, and not a rate to
        // convert to: with 8000 stored, an input of 16000 Hz is refused and one of 8000 Hz passes.
        m_settings.SamplingFreq = static_cast<uint32_t>(newVal);
    }
    // The upstream pin may need a converter in between to meet the new limit.
    ReconnectInput();
    CAutoLock lock(&m_csSettings);
    RebuildCodecParams();
    return S_OK;
}

void CSpeechEncoderFilter::RebuildCodecParams()
{
    // Callers hold m_csSettings. The budget is not refreshed here; GetMediaType and StartStreaming
    // recompute it from the new parameters.
    m_params = ParamsFor(m_inputFormat, m_settings);
}

void CSpeechEncoderFilter::RecomputeBudget()
{
    // Callers hold m_csSettings. The result depends on the block size and the input rate as well
    // as the bit rate, so it goes stale when any of them changes.
    m_budget = QelFrameBudget(m_settings.BitPerSec, m_params.BlockSize, m_inputFormat.nSamplesPerSec);
}

void CSpeechEncoderFilter::ReconnectOutput()
{
    // With either pin unconnected there is no output type to renew; the settings are used when the
    // connection is made.
    if (m_pInput == NULL || m_pOutput == NULL || !m_pInput->IsConnected() || !m_pOutput->IsConnected())
    {
        return;
    }
    CMediaType mt;
    if (GetMediaType(0, &mt) == S_OK)
    {
        ReconnectPin(m_pOutput, &mt);
    }
}

void CSpeechEncoderFilter::ReconnectInput()
{
    IPin* pUpstream = m_pInput != NULL ? m_pInput->GetConnected() : NULL;
    if (pUpstream == NULL || m_pGraph == NULL)
    {
        return;
    }
    // The pin upstream stays alive while it is disconnected and connected again.
    const ComPtr<IPin> upstream(pUpstream);
    // Disconnect on the graph breaks only the end it is given, so both pins have to be named.
    m_pGraph->Disconnect(upstream.Get());
    m_pGraph->Disconnect(m_pInput);
    ComPtr<IGraphBuilder> builder;
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IGraphBuilder, reinterpret_cast<void**>(builder.Receive()))))
    {
        // Connect may insert other filters between the two pins, which a direct connection would
        // not do. If it fails, the input stays disconnected.
        builder->Connect(upstream.Get(), m_pInput);
    }
}

// --- IAudioInputFormat, ISpecifyPropertyPages, IKMAVBase --------------------------------------

STDMETHODIMP CSpeechEncoderFilter::GetInputFormat(LONG* pStopped, LONG* pBitsPerSample, LONG* pSamplesPerSec)
{
    CAutoLock lock(&m_csSettings);
    if (pStopped == NULL || pBitsPerSample == NULL || pSamplesPerSec == NULL)
    {
        return E_POINTER;
    }
    *pStopped = IsStopped() ? 1 : 0;
    *pBitsPerSample = m_inputFormat.wBitsPerSample;
    *pSamplesPerSec = static_cast<LONG>(m_inputFormat.nSamplesPerSec);
    return S_OK;
}

STDMETHODIMP CSpeechEncoderFilter::GetPages(CAUUID* pPages)
{
    CheckPointer(pPages, E_POINTER);
    return K_ListPropertyPages(pPages, {CLSID_QelEncoderPropertyPage, CLSID_QelEncoderAboutPage});
}

STDMETHODIMP CSpeechEncoderFilter::GetFilterName(BSTR* pName)
{
    return K_FilterNameText(kFilterName, pName);
}

// --- media types ---------------------------------------------------------------------------

HRESULT CSpeechEncoderFilter::CheckInputType(const CMediaType* mtIn)
{
    // A type of the wrong kind is an error, while PCM that this encoder cannot use gives S_FALSE.
    // CheckTransform therefore tests for S_OK and not for success.
    if (!IsEqualGUID(*mtIn->Type(), MEDIATYPE_Audio) ||
        !(IsEqualGUID(*mtIn->Subtype(), MEDIASUBTYPE_PCM) || IsEqualGUID(*mtIn->Subtype(), MEDIASUBTYPE_WAVE)) ||
        !IsEqualGUID(*mtIn->FormatType(), FORMAT_WaveFormatEx))
    {
        return E_INVALIDARG;
    }
    // The 16 bytes of PCMWAVEFORMAT are the least that includes the bits per sample, which is
    // tested below.
    if (mtIn->Format() == NULL || mtIn->FormatLength() < sizeof(PCMWAVEFORMAT))
    {
        return S_FALSE;
    }
    const WAVEFORMATEX wfx = WaveFormatOf(mtIn);
    if (wfx.nChannels != 1 || (wfx.wBitsPerSample != 8 && wfx.wBitsPerSample != 16))
    {
        return S_FALSE;
    }
    // Settings are read under one hold of the lock, so the rate limit and the trial parameters
    // come from the same state.
    CAutoLock lock(&m_csSettings);
    if (wfx.nSamplesPerSec > m_settings.SamplingFreq)
    {
        return S_FALSE;
    }
    // The codec must be able to run on what this input and the settings give.
    return QelValidateParams(ParamsFor(wfx, m_settings)) ? S_OK : S_FALSE;
}

HRESULT CSpeechEncoderFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    const HRESULT hr = CheckInputType(mtIn);
    if (hr != S_OK)
    {
        return hr;
    }
    return IsKqelMediaType(*mtOut) ? S_OK : E_FAIL;
}

HRESULT CSpeechEncoderFilter::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CheckPointer(pMediaType, E_POINTER);
    {
        // Done in a scope of its own so that m_csSettings is free again before m_csFilter is
        // taken, which keeps the lock order.
        CAutoLock lock(&m_csSettings);
        RecomputeBudget();
    }
    CAutoLock state(&m_csFilter);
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
    CAutoLock lock(&m_csSettings);
    const QEL_FORMAT_BLOCK format = QelBuildFormatBlock(m_params, m_settings.BitPerSec);
    pMediaType->InitMediaType();
    pMediaType->SetType(&MEDIATYPE_Audio);
    pMediaType->SetSubtype(&MEDIASUBTYPE_KQEL);
    pMediaType->SetFormatType(&FORMAT_WaveFormatEx);
    pMediaType->SetTemporalCompression(FALSE);
    // Bytes per second of coded sound: 8000 bits per second gives 1000. A rate below 8 divides to
    // 0, and the type is then declared as variable in size.
    const ULONG sampleSize = m_settings.BitPerSec / 8;
    if (sampleSize != 0)
    {
        pMediaType->SetSampleSize(sampleSize);
    }
    else
    {
        pMediaType->SetVariableSize();
    }
    if (!pMediaType->SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format)))
    {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CSpeechEncoderFilter::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pProp)
{
    CheckPointer(pAllocator, E_POINTER);
    CheckPointer(pProp, E_POINTER);
    if (m_pInput == NULL || !m_pInput->IsConnected())
    {
        return E_UNEXPECTED;
    }
    ULONGLONG bytes = 0;
    {
        CAutoLock lock(&m_csSettings);
        // Bits per sample times rate, used as a byte count: 16 bits at 8000 Hz asks for 128000
        // bytes, as much as eight seconds of that PCM. Widening first keeps the product from
        // overflowing 32 bits.
        bytes = ULONGLONG(m_inputFormat.wBitsPerSample) * m_inputFormat.nSamplesPerSec;
    }
    return RequestAllocatorBuffer(pAllocator, pProp, bytes);
}

HRESULT CSpeechEncoderFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt)
{
    // The output type is built from the input format and the settings, so there is nothing to
    // store from it.
    if (direction != PINDIR_INPUT)
    {
        return S_OK;
    }
    {
        CAutoLock lock(&m_csSettings);
        m_inputFormat = WaveFormatOf(pmt);
        RebuildCodecParams();
    }
    ReconnectOutput();
    return S_OK;
}

// --- streaming -----------------------------------------------------------------------------

HRESULT CSpeechEncoderFilter::StartStreaming()
{
    CAutoLock lock(&m_csSettings);
    m_blockCounter = 0;
    // Start can refuse the parameters, and streaming then fails before the division by the sample
    // rate below.
    if (!m_carry.Start(m_params))
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    RecomputeBudget();
    // In 100-ns units and kept as a fraction: 8000 Hz gives 1250 exactly, but 11025 Hz gives about
    // 907.03, and rounding that would make the stamps drift.
    m_timePerSample = 10000000.0 / m_params.uSamplesPerSec;
    return S_OK;
}

HRESULT CSpeechEncoderFilter::Receive(IMediaSample* pSample)
{
    if (m_pInput->SampleProps()->dwStreamId != AM_STREAM_MEDIA)
    {
        // Passed on unchanged by the base.
        return CTransformFilter::Receive(pSample);
    }
    BYTE* pData = NULL;
    if (FAILED(pSample->GetPointer(&pData)))
    {
        // An unreadable sample is skipped with S_OK, so upstream keeps sending.
        return S_OK;
    }
    const uint8_t* data = pData;
    size_t bytes = static_cast<size_t>(pSample->GetActualDataLength());
    // One input sample may give no frame, one or several, since block borders need not match
    // sample borders.
    while (const uint8_t* pBlock = m_carry.NextBlock(data, bytes))
    {
        EncodeBlock(pBlock);
    }
    return S_OK;
}

HRESULT CSpeechEncoderFilter::EndOfStream()
{
    // The last block must go out before the base passes the end of stream on, because no data may
    // follow that downstream.
    if (const uint8_t* pBlock = m_carry.FinishBlock())
    {
        EncodeBlock(pBlock);
    }
    return CTransformFilter::EndOfStream();
}

void CSpeechEncoderFilter::EncodeBlock(const uint8_t* pBlock)
{
    // An output buffer as the transform base gets one, with the input's flags, but every
    // coded frame is a sync point and carries no media times.
    const AM_SAMPLE2_PROPERTIES* pProps = m_pInput->SampleProps();
    DWORD flags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
    {
        flags |= AM_GBF_NOTASYNCPOINT;
    }
    // These times only accompany the request for a buffer. The frame's own stamp is set further
    // down from the block count.
    REFERENCE_TIME tStart = pProps->tStart;
    REFERENCE_TIME tStop = pProps->tStop;
    const bool timeValid = (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) != 0;
    const bool stopValid = (pProps->dwSampleFlags & AM_SAMPLE_STOPVALID) != 0;
    ComPtr<IMediaSample> out;
    if (FAILED(
            m_pOutput->GetDeliveryBuffer(out.Receive(), timeValid ? &tStart : NULL, stopValid ? &tStop : NULL, flags)))
    {
        // Without a buffer the block is dropped; the count has not moved yet.
        return;
    }
    out->SetPreroll((pProps->dwSampleFlags & AM_SAMPLE_PREROLL) != 0);
    const BOOL discontinuity = (pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) != 0;
    out->SetDiscontinuity(discontinuity);
    if (discontinuity)
    {
        m_bSampleSkipped = FALSE;
    }
    out->SetSyncPoint(TRUE);

    BYTE* pFrame = NULL;
    uint32_t length = 0;
    if (SUCCEEDED(out->GetPointer(&pFrame)) && out->GetSize() > 0)
    {
        uint32_t budget = 0;
        {
            // The budget is copied out, so the lock is not held during encoding and put_BitPerSec
            // does not have to wait for a block to finish.
            CAutoLock lock(&m_csSettings);
            budget = m_budget;
        }
        // Without a budget the frame is bounded by the buffer it is written into.
        length = QelEncodeBlock(m_params, pFrame, static_cast<size_t>(out->GetSize()), pBlock,
                                QelPcmBlockBytes(m_params), budget, static_cast<uint32_t>(m_blockCounter));
    }
    // A length of 0 means no frame was made. The buffer is released undelivered and the block
    // count stays, so the next frame takes this number.
    if (length == 0)
    {
        return;
    }
    out->SetActualDataLength(static_cast<long>(length));
    // Worked out afresh from the count, so rounding does not add up over a long stream. Block 3 of
    // 240 samples at 8000 Hz starts at 3 * 240 * 1250 = 900000 and stops at 1200000.
    const double blockStart = double(m_blockCounter) * m_params.BlockSize * m_timePerSample;
    REFERENCE_TIME start = static_cast<REFERENCE_TIME>(blockStart);
    REFERENCE_TIME stop = static_cast<REFERENCE_TIME>(blockStart + m_params.BlockSize * m_timePerSample);
    out->SetTime(&start, &stop);
    // Advances once a frame exists, whether or not its delivery succeeds, so each frame handed
    // downstream in a run has its own number.
    m_blockCounter++;
    if (SUCCEEDED(m_pOutput->Deliver(out.Get())))
    {
        m_bSampleSkipped = FALSE;
    }
}
