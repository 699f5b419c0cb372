/*
 * Reads one recording at a time through the toolkit's converter and passes its samples on to the
 * join target. OpenSource stops and resets m_convert, works out the streams, attaches m_target and
 * starts; CopyTo then takes the samples out of m_target one by one. Subtypes and the resize filter
 * must be settled before OpenSource, while the stream count and types are read from m_target after
 * it. The same object serves recording after recording, keeping its settings between them.
 */
#include "CMMMediaSource.h"

#include <algorithm>

#include "CMMMediaTarget.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "JoinToolkit.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

const char kResizeNotFoundText[] = "Resize filter not found.";
const char kResizeMoniker[] =
    "@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
const long kProbeStreams = 40;
// Also the longest time CopyTo goes without a pump while no sample arrives.
const long kWaitMs = 1000;
const int kSmallestSide = 8;

long FindEntry(IVexoraProcessorList* pList, const char* name)
{
    CVxBstr text(name);
    // Callers take a negative index as "not in the list", so the starting value must stay below
    // zero.
    long index = -1;
    VxCheck(pList->Find(text.Get(), &index));
    return index;
}

// A media type asking for the major type and subtype.
RefPtr<IVexoraMediaType> NewType(const char* major, const CString& subtype)
{
    RefPtr<IVexoraMediaType> type =
        CreateJoinToolkitObject<IVexoraMediaType>(CLSID_VexoraMediaType, IID_IVexoraMediaType);
    // Emptied first, so that nothing but the two values set below is asked of the stream.
    VxCheck(type->Clear());
    VxCheck(type->ClearFormat());
    // The braces matter: with parentheses this line would declare a function instead of a
    // variable.
    CVxBstr majorText{CString(major)};
    VxCheck(type->put_MajorType(majorText.Get()));
    CVxBstr subtypeText(subtype);
    VxCheck(type->put_Subtype(subtypeText.Get()));
    return type;
}

} // namespace

CMMMediaSource::CMMMediaSource() : m_videoSubtype(kJoinRgb24Subtype), m_audioSubtype(kJoinPcmSubtype)
{
    m_convert = CreateJoinToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    m_target =
        CreateJoinToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
}

// Neither pointer is tested for null, and the destructor already calls through the converter.
CMMMediaSource::CMMMediaSource(IVexoraConvert* pConvert, IVexoraMultiStreamTarget* pTarget)
    : m_convert(pConvert), m_target(pTarget), m_videoSubtype(kJoinRgb24Subtype), m_audioSubtype(kJoinPcmSubtype)
{
}

CMMMediaSource::~CMMMediaSource()
{
    long state = 0;
    // Results are not passed to VxCheck here, since an exception must not leave a destructor. When
    // the state can't be read, Stop is skipped and the resets still run.
    if (SUCCEEDED(m_convert->get_State(&state)) && state == VexoraConvertRunning)
    {
        m_convert->Stop();
    }
    m_convert->ResetTarget();
    m_convert->ResetSource();
}

void CMMMediaSource::AddResizeProcessor()
{
    RefPtr<IVexoraProcessorList> registered;
    VxCheck(m_convert->get_RegisteredVideoProcessors(registered.Receive()));
    RefPtr<IVexoraProcessorList> selected = SelectedVideoProcessors();
    // The filter is inserted only when it is not selected yet, so calling this again adds no
    // second one.
    if (FindEntry(selected.Get(), kResizeMoniker) < 0)
    {
        const long index = FindEntry(registered.Get(), kResizeMoniker);
        if (index < 0)
        {
            throw CVxNoInterfaceException(kResizeNotFoundText);
        }
        RefPtr<IVexoraDeviceEntry> entry;
        VxCheck(registered->get_Item(index, entry.Receive()));
        VARIANT append;
        VariantInit(&append);
        // An error variant with DISP_E_PARAMNOTFOUND is Automation's way of leaving out an
        // optional argument, here the position. It owns nothing, so it needs no VariantClear.
        V_VT(&append) = VT_ERROR;
        V_ERROR(&append) = DISP_E_PARAMNOTFOUND;
        VxCheck(selected->Insert(entry.Get(), append));
    }
    RefPtr<IUnknown> processor;
    // This asks for the first video processor's object, so it relies on the resize filter being
    // the first one selected.
    VxCheck(m_convert->get_ProcessorObject(VexoraFirstVideoProcessorObject, processor.Receive()));
    // The toolkit hands out a processor object whenever it succeeds.
    VxCheck(processor->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(m_resize.Receive())));
}

void CMMMediaSource::SetResize(BOOL enable, int width, int height)
{
    // Without an earlier AddResizeProcessor there is no filter to set, and the call does nothing.
    if (!m_resize)
    {
        return;
    }
    // Switched off before anything else, so the options change while the filter is idle and a zero
    // or negative size leaves it off.
    VxCheck(m_resize->put_Enabled(FALSE));
    if (!enable || width <= 0 || height <= 0)
    {
        return;
    }
    VxCheck(m_resize->put_Option1(0));
    VxCheck(m_resize->put_Option2(0));
    VxCheck(m_resize->put_Option3(TRUE));
    VxCheck(m_resize->put_Option4(4));
    // Each side is raised to at least 8 on its own: 5 x 120 becomes 8 x 120, which does not keep
    // the proportions.
    VxCheck(m_resize->put_OutputWidth(std::max(width, kSmallestSide)));
    VxCheck(m_resize->put_OutputHeight(std::max(height, kSmallestSide)));
    VxCheck(m_resize->put_Enabled(TRUE));
}

void CMMMediaSource::RemoveResizeProcessor()
{
    RefPtr<IVexoraProcessorList> selected = SelectedVideoProcessors();
    const long index = FindEntry(selected.Get(), kResizeMoniker);
    if (index >= 0)
    {
        VxCheck(selected->RemoveAt(index));
    }
    // Dropping the interface makes a later SetResize do nothing until the filter is added again.
    m_resize = RefPtr<IVexoraResize>();
}

void CMMMediaSource::OpenSource(const CString& path)
{
    Stop();
    VxCheck(m_convert->ResetTarget());
    VxCheck(m_convert->ResetSource());
    // An empty path just closes the recording that was open.
    if (path.IsEmpty())
    {
        return;
    }
    CVxBstr file(path);
    VxCheck(m_convert->put_SourceFile(file.Get()));
    SetupStreams();
    // SetupStreams leaves the converter without a target, so it has to be attached again before
    // Start.
    VxCheck(m_convert->put_TargetObject(m_target.Get()));
    VxCheck(m_convert->Start());
}

void CMMMediaSource::SetupStreams()
{
    VxCheck(m_convert->ResetTarget());
    // The stream mask is read with a provisional target of 40 streams attached, which is then
    // taken off so that the real count and types are set on a detached one.
    VxCheck(m_target->put_StreamCount(kProbeStreams));
    VxCheck(m_convert->put_TargetObject(m_target.Get()));
    long mask = 0;
    VxCheck(m_convert->get_StreamMask(&mask));
    VxCheck(m_convert->ResetTarget());

    // Video, when there is one, is stream 0 and sound the next one. The count is set first, since
    // setting it makes the streams anew, and each stream gets a type object of its own, since the
    // target keeps the object it is given.
    const bool video = (mask & VexoraConvertVideoStream) != 0;
    const bool audio = (mask & VexoraConvertAudioStream) != 0;
    if (!video && !audio)
    {
        return;
    }
    // With video and sound the count is 2 and sound is stream 1; with sound alone the count is 1
    // and sound is stream 0.
    VxCheck(m_target->put_StreamCount((video ? 1 : 0) + (audio ? 1 : 0)));
    if (video)
    {
        VxCheck(m_target->put_MediaType(0, NewType(kJoinVideoMajorType, m_videoSubtype).Get()));
    }
    if (audio)
    {
        VxCheck(m_target->put_MediaType(video ? 1 : 0, NewType(kJoinAudioMajorType, m_audioSubtype).Get()));
    }
}

int CMMMediaSource::GetDuration()
{
    double seconds = 0;
    VxCheck(m_convert->get_SourceDuration(&seconds));
    // The fraction is cut off: 12.9 seconds gives 12.
    return static_cast<int>(seconds);
}

int CMMMediaSource::GetStreamCount()
{
    long count = 0;
    VxCheck(m_target->get_StreamCount(&count));
    return static_cast<int>(count);
}

RefPtr<IVexoraMediaType> CMMMediaSource::GetStreamMediaType(int stream)
{
    RefPtr<IVexoraMediaType> type;
    VxCheck(m_target->get_MediaType(stream, type.Receive()));
    // A missing type becomes an exception, so callers may use the result without a null test.
    if (!type)
    {
        throw CVxInvalidArgumentException("");
    }
    return type;
}

void CMMMediaSource::CopyTo(CMMMediaTarget* pTarget, const std::function<void()>& pump)
{
    for (;;)
    {
        long stream = -1;
        const HRESULT waited = m_target->WaitForSample(kWaitMs, &stream);
        // A timeout while the converter still runs only means that no sample is ready yet. Once it
        // has stopped, the same timeout falls through to the next test and ends the copy.
        if (waited == VEXORA_E_TIMEOUT && GetState() == VexoraConvertRunning)
        {
            // An abort leaves the loop here, as an exception out of the pump.
            pump();
            continue;
        }
        if (FAILED(waited))
        {
            return;
        }
        RefPtr<IVexoraSample> sample;
        if (FAILED(m_target->TakeSample(stream, 0, sample.Receive())) || !sample)
        {
            // A failed or empty take ends the copy quietly, just as a failed wait does; the loop
            // has no separate test for the end of the recording.
            return;
        }
        // The stream number is passed on unchanged, so the join target must number its streams as
        // m_target does.
        pTarget->WriteSample(stream, sample);
    }
}

long CMMMediaSource::GetState()
{
    long state = 0;
    VxCheck(m_convert->get_State(&state));
    return state;
}

void CMMMediaSource::Stop()
{
    if (GetState() == VexoraConvertRunning)
    {
        VxCheck(m_convert->Stop());
    }
}

// Callers insert and remove entries directly in the returned list and never hand it back to the
// converter.
RefPtr<IVexoraProcessorList> CMMMediaSource::SelectedVideoProcessors()
{
    RefPtr<IVexoraProcessorList> selected;
    VxCheck(m_convert->get_SelectedVideoProcessors(selected.Receive()));
    return selected;
}
