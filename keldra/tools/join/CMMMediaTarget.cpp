/*
 * Writes a join through one convert control fed by a multi-stream source, and serves the dialog's
 * compressor and format choices from that same control. StartJoin connects the source and starts
 * the control; WriteSample then fills a buffer of the source from each incoming sample, shifts its
 * times through m_timeline and delivers it. FinishSteps closes a run for FinishJoin, which drops
 * failures, and for CompleteJoin, which raises the first. A placeholder file name replaces the
 * destination on the control when a run is closed or the format page is asked for.
 */
#include "CMMMediaTarget.h"

#include "CMMAudioCompressorsOptionsProxy.h"
#include "CMMMediaTargetProgressMessage.h"
#include "CMMVideoCompressorsOptionsProxy.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "JoinToolkit.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

enum TargetText
{
    kDummyFileText = 0,
    kNoRecompressionText = 1,
};

const CVxStringDepository& TargetTexts()
{
    static const CVxStringDepository texts{{kDummyFileText, "VxMMJoinDummyFileName"},
                                           {kNoRecompressionText, "No Recompression"}};
    return texts;
}

const char kUnknownName[] = "Unknown";
// The waits, in milliseconds, passed to GetBuffer, Deliver and EndStream in this order.
const long kBufferMs = 2000;
const long kDeliverMs = 1000;
const long kEndStreamMs = 5000;

long WindowArgument(HWND window)
{
    // A long has 32 bits on 64-bit Windows too; window handles carry no more than 32 significant
    // bits, so the narrowing loses nothing.
    return static_cast<long>(reinterpret_cast<LONG_PTR>(window));
}

} // namespace

CMMMediaTarget::CMMMediaTarget()
{
    m_convert = CreateJoinToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    m_source =
        CreateJoinToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
    CreateProxies();
}

CMMMediaTarget::CMMMediaTarget(IVexoraConvert* pConvert, IVexoraMultiStreamSource* pSource)
    : m_convert(pConvert), m_source(pSource)
{
    CreateProxies();
}

CMMMediaTarget::~CMMMediaTarget()
{
    // A run still open is closed first, while the control and the source are both there.
    FinishJoin();
    for (CMMCompressorsOptionsProxy* proxy : {static_cast<CMMCompressorsOptionsProxy*>(m_videoProxy.Get()),
                                              static_cast<CMMCompressorsOptionsProxy*>(m_audioProxy.Get())})
    {
        if (proxy)
        {
            // The cast must name the same base as AddObserver in CreateProxies, so that the same
            // observer is taken out. DetachTarget follows because a proxy handed out by a getter
            // can outlive the target and would keep a pointer to it.
            RemoveObserver(static_cast<CVxObserverDispatcher*>(proxy));
            proxy->DetachTarget();
        }
    }
    // The answer is not checked, since an exception must not leave a destructor.
    m_convert->ResetTarget();
    // A toolkit that opened the placeholder name left a file of that name in the current folder.
    DeleteFileA(TargetTexts().GetString(kDummyFileText));
}

void CMMMediaTarget::CreateProxies()
{
    m_audioProxy = RefPtr<CMMAudioCompressorsOptionsProxy>(new CMMAudioCompressorsOptionsProxy(this));
    m_videoProxy = RefPtr<CMMVideoCompressorsOptionsProxy>(new CMMVideoCompressorsOptionsProxy(this));
    AddObserver(static_cast<CVxObserverDispatcher*>(m_audioProxy.Get()));
    AddObserver(static_cast<CVxObserverDispatcher*>(m_videoProxy.Get()));
    VxCheck(m_convert->put_TargetFormat(VexoraTargetAvi));
}

RefPtr<CMMVideoCompressorsOptionsProxy> CMMMediaTarget::GetVideoCompressorsProxy() const
{
    if (!m_videoProxy.Get())
    {
        throw CVxExtensionNotInitializedException("");
    }
    return m_videoProxy;
}

RefPtr<CMMAudioCompressorsOptionsProxy> CMMMediaTarget::GetAudioCompressorsProxy() const
{
    if (!m_audioProxy.Get())
    {
        throw CVxExtensionNotInitializedException("");
    }
    return m_audioProxy;
}

void CMMMediaTarget::SetStreamCount(int count)
{
    VxCheck(m_source->put_StreamCount(count));
}

void CMMMediaTarget::SetStreamMediaType(int stream, IVexoraMediaType* pType)
{
    VxCheck(m_source->put_MediaType(stream, pType));
}

void CMMMediaTarget::StartJoin(const JoinParams& params)
{
    // The source of an earlier run is let go of before the file name changes; the new one is
    // attached only once the destination is set and the clock is cleared, and Start comes last.
    VxCheck(m_convert->ResetSource());
    CVxBstr dummy(TargetTexts().GetString(kDummyFileText));
    VxCheck(m_convert->put_TargetFile(dummy.Get()));
    CVxBstr destination(params.destination);
    VxCheck(m_convert->put_TargetFile(destination.Get()));
    m_timeline.Reset();
    VxCheck(m_convert->put_SourceObject(m_source.Get()));
    VxCheck(m_convert->Start());
}

void CMMMediaTarget::WriteSample(int stream, const RefPtr<IVexoraSample>& sample)
{
    // The buffer belongs to the source and is filled below; a failure before Deliver just releases
    // it.
    RefPtr<IVexoraSample> written;
    VxCheck(m_source->GetBuffer(stream, kBufferMs, written.Receive()));
    long startLow = 0;
    long startHigh = 0;
    long stopLow = 0;
    long stopHigh = 0;
    VxCheck(sample->GetTime(&startLow, &startHigh, &stopLow, &stopHigh));
    const LONGLONG start = JoinTimeline::FromHalves(startLow, startHigh);
    const LONGLONG stop = JoinTimeline::FromHalves(stopLow, stopHigh);

    // Observers are told before the sample is written. An exception from one of them leaves here,
    // so this sample is neither retimed nor delivered.
    CMMMediaTargetProgressMessage progress(JoinTimeline::Seconds(stop));
    Notify(&progress);

    long length = 0;
    VxCheck(sample->get_ActualLength(&length));
    VARIANT data;
    VariantInit(&data);
    VxCheck(sample->get_Data(&data));
    // Frees the sample's data on every way out from here, including a failed check further down.
    // The :: is needed because the struct's own name hides the system function.
    struct VariantClear
    {
        VARIANT& v;
        ~VariantClear() { ::VariantClear(&v); }
    } clearData{data};
    VARIANT_BOOL syncPoint = VARIANT_FALSE;
    VARIANT_BOOL preroll = VARIANT_FALSE;
    VARIANT_BOOL discontinuity = VARIANT_FALSE;
    VxCheck(sample->get_SyncPoint(&syncPoint));
    VxCheck(sample->get_Preroll(&preroll));
    VxCheck(sample->get_Discontinuity(&discontinuity));

    LONGLONG newStart = 0;
    LONGLONG newStop = 0;
    // One timeline serves all streams, so video and sound are shifted by the same clock. The four
    // halves are used again for the new times; start and stop keep the recording's own.
    m_timeline.Retime(start, stop, newStart, newStop);
    JoinTimeline::ToHalves(newStart, startLow, startHigh);
    JoinTimeline::ToHalves(newStop, stopLow, stopHigh);
    VxCheck(written->SetTime(startLow, startHigh, stopLow, stopHigh));
    VxCheck(written->SetData(length, data));
    VxCheck(written->put_SyncPoint(syncPoint));
    VxCheck(written->put_Preroll(preroll));
    VxCheck(written->put_Discontinuity(discontinuity));
    VxCheck(m_source->Deliver(stream, written.Get(), kDeliverMs));
}

long CMMMediaTarget::GetState()
{
    long state = 0;
    VxCheck(m_convert->get_State(&state));
    return state;
}

void CMMMediaTarget::Stop()
{
    // A control that is not running is left alone. The source stays attached and the destination
    // stays set; letting go of them is left to FinishSteps.
    if (GetState() == VexoraConvertRunning)
    {
        VxCheck(m_convert->Stop());
    }
}

void CMMMediaTarget::FinishJoin() noexcept
{
    // The answer is dropped because the destructor calls this and cannot report it.
    FinishSteps();
}

void CMMMediaTarget::CompleteJoin()
{
    // All steps have run before the check, so the destination is let go of even when this raises.
    VxCheck(FinishSteps());
}

HRESULT CMMMediaTarget::FinishSteps() noexcept
{
    // Each step is tried whatever the one before answered, so a destination whose disk filled up
    // is still closed and let go of; the first failure is the answer.
    HRESULT first = S_OK;
    // Keeps the earliest failure: if Stop answers a full disk and ResetSource then fails as well,
    // the full disk is returned, which RunJoinCommand tells apart from other failures.
    const auto keep = [&first](HRESULT hr) {
        if (SUCCEEDED(first) && FAILED(hr))
        {
            first = hr;
        }
    };
    long state = 0;
    keep(m_convert->get_State(&state));
    if (state == VexoraConvertRunning)
    {
        m_timeline.Reset();
        // Stays 0 when the count cannot be read, so no stream is ended and the steps below still
        // run.
        long count = 0;
        keep(m_source->get_StreamCount(&count));
        for (long i = 0; i < count; ++i)
        {
            keep(m_source->EndStream(i, kEndStreamMs));
        }
    }
    // Stopped also when the run has ended on its own: a write failure that ended it (a full disk)
    // is answered by the next Stop.
    keep(m_convert->Stop());
    // Making the name can throw, and an exception leaving this noexcept method would end the
    // program.
    try
    {
        CVxBstr dummy(TargetTexts().GetString(kDummyFileText));
        keep(m_convert->put_TargetFile(dummy.Get()));
    }
    catch (...)
    {
        // Without memory for the name the target file is let go of by the source's reset.
        keep(E_OUTOFMEMORY);
    }
    keep(m_convert->ResetSource());
    return first;
}

void CMMMediaTarget::SetTargetFormat(int format)
{
    VxCheck(m_convert->put_TargetFormat(format));
}

void CMMMediaTarget::SelectVideoCompressor(const CString& name)
{
    // The temporary RefPtr lives until the whole statement ends, so the raw list pointer stays
    // valid during the call. The other list methods below rely on this too.
    SelectCompressor(VideoCompressors().Get(), name);
}

void CMMMediaTarget::SelectAudioCompressor(const CString& name)
{
    SelectCompressor(AudioCompressors().Get(), name);
}

CString CMMMediaTarget::GetSelectedVideoCompressor()
{
    return SelectedCompressor(VideoCompressors().Get());
}

CString CMMMediaTarget::GetSelectedAudioCompressor()
{
    return SelectedCompressor(AudioCompressors().Get());
}

void CMMMediaTarget::FillVideoCompressors(IVxEnumeration<CString>* pChoices)
{
    FillCompressors(VideoCompressors().Get(), pChoices);
}

void CMMMediaTarget::FillAudioCompressors(IVxEnumeration<CString>* pChoices)
{
    FillCompressors(AudioCompressors().Get(), pChoices);
}

BOOL CMMMediaTarget::HasVideoCompressorPage()
{
    return HasPage(VexoraConvertVideoCompressorPage);
}

BOOL CMMMediaTarget::HasAudioCompressorPage()
{
    return HasPage(VexoraConvertAudioCompressorPage);
}

void CMMMediaTarget::ShowVideoCompressorPage(HWND parent)
{
    // Unlike ShowFormatPage, this does not ask first whether the page exists; a refusal by the
    // control is raised.
    VxCheck(m_convert->ShowPropertyPage(VexoraConvertVideoCompressorPage, WindowArgument(parent)));
}

void CMMMediaTarget::ShowAudioCompressorPage(HWND parent)
{
    VxCheck(m_convert->ShowPropertyPage(VexoraConvertAudioCompressorPage, WindowArgument(parent)));
}

BOOL CMMMediaTarget::HasFormatPage()
{
    // Asking has a side effect: the placeholder replaces the destination set on the control, so
    // this does not belong inside a running join. StartJoin sets the real name again.
    CVxBstr dummy(TargetTexts().GetString(kDummyFileText));
    VxCheck(m_convert->put_TargetFile(dummy.Get()));
    return HasPage(VexoraConvertFormatPage);
}

void CMMMediaTarget::ShowFormatPage(HWND parent)
{
    if (HasFormatPage())
    {
        VxCheck(m_convert->ShowPropertyPage(VexoraConvertFormatPage, WindowArgument(parent)));
    }
}

void CMMMediaTarget::Notify(CVxMessage* pMessage)
{
    UpdateAllObservers(nullptr, pMessage);
}

void CMMMediaTarget::SelectCompressor(IVexoraProcessorList* pList, const CString& name)
{
    // Clearing the selection first means that an empty name or an empty list ends with no
    // compressor, not with the previous one.
    VxCheck(pList->Select(-1));
    if (name.IsEmpty())
    {
        return;
    }
    VxCheck(pList->Refresh());
    long count = 0;
    VxCheck(pList->get_Count(&count));
    if (count < 1)
    {
        return;
    }
    CVxBstr wanted(name);
    // If Find leaves this at -1, the Select below keeps the list without a selection.
    long index = -1;
    VxCheck(pList->Find(wanted.Get(), &index));
    VxCheck(pList->Select(index));
}

CString CMMMediaTarget::SelectedCompressor(IVexoraProcessorList* pList)
{
    long count = 0;
    VxCheck(pList->get_Count(&count));
    long index = -1;
    VxCheck(pList->get_SelectedIndex(&index));
    // No selection is answered as an empty name, the same value SelectCompressor takes for none,
    // so a stored choice can be passed back unchanged.
    if (count < 1 || index < 0)
    {
        return CString();
    }
    RefPtr<IVexoraDeviceEntry> entry;
    VxCheck(pList->get_Item(index, entry.Receive()));
    CVxBstr name;
    VxCheck(entry->get_Name(name.Receive()));
    return name.ToString();
}

void CMMMediaTarget::FillCompressors(IVexoraProcessorList* pList, IVxEnumeration<CString>* pChoices)
{
    pChoices->RemoveAll();
    // The empty value stands for no compressor and comes first, so the choices hold it even when
    // the list is empty.
    pChoices->Add(CString(), TargetTexts().GetString(kNoRecompressionText));
    long count = 0;
    VxCheck(pList->get_Count(&count));
    for (long i = 0; i < count; ++i)
    {
        RefPtr<IVexoraDeviceEntry> entry;
        VxCheck(pList->get_Item(i, entry.Receive()));
        CVxBstr name;
        VxCheck(entry->get_Name(name.Receive()));
        CVxBstr friendlyName;
        VxCheck(entry->get_FriendlyName(friendlyName.Receive()));
        const CString value = name.ToString();
        // An entry without a name would share the empty value of "No Recompression" and could not
        // be selected by name, so it is passed over. One that lacks only its friendly name is kept
        // and shown as "Unknown".
        if (value.IsEmpty())
        {
            continue;
        }
        const CString text = friendlyName.ToString();
        pChoices->Add(value, text.IsEmpty() ? CString(kUnknownName) : text);
    }
}

RefPtr<IVexoraProcessorList> CMMMediaTarget::VideoCompressors()
{
    // Fetched from the control on each call; no list is kept between calls.
    RefPtr<IVexoraProcessorList> list;
    VxCheck(m_convert->get_VideoCompressors(list.Receive()));
    return list;
}

RefPtr<IVexoraProcessorList> CMMMediaTarget::AudioCompressors()
{
    RefPtr<IVexoraProcessorList> list;
    VxCheck(m_convert->get_AudioCompressors(list.Receive()));
    return list;
}

BOOL CMMMediaTarget::HasPage(long kind)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_convert->HasPropertyPage(kind, &has));
    // VARIANT_TRUE is -1, so the comparison turns it into a BOOL of 1.
    return has != VARIANT_FALSE;
}
