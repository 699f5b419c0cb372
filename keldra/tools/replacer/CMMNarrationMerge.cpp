/*
 * Merges the video stream of one file with the audio stream of another into a temporary file. Two
 * convert objects created here read the inputs, and the one given to the constructor writes the
 * result from a shared source with two streams, 0 for pictures and 1 for sound. PrepareMergeInput
 * checks an input, starts reading it and gives its media type to the source; the writer starts
 * once both are ready. CopySamples then drains stream 0 to its end before stream 1. The merge temp
 * path must be set before the merge, and the video path too, since it decides the format.
 */
#include "CMMNarrationMerge.h"

#include "CMMConversionPromptDlg.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

const char kVideoMajorType[] = "{73646976-0000-0010-8000-00AA00389B71}";
const char kAudioMajorType[] = "{73647561-0000-0010-8000-00AA00389B71}";
// How long the merge waits on the toolkit's queues.
const long kNextSampleMs = 3000;
const long kBufferMs = 2000;
const long kEndStreamMs = 5000;
// Streams the probe of an input offers, more than any recording holds.
const long kProbeStreams = 20;

template <class T>
HRESULT CreateToolkitObject(REFCLSID clsid, REFIID iid, RefPtr<T>& object)
{
    return ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(object.Receive()));
}

// One sample of an input into a free buffer of the merge's stream, with its times and flags.
void CopySample(IVexoraSample* sample, IVexoraMultiStreamSource* source, long stream)
{
    RefPtr<IVexoraSample> buffer;
    VxCheck(source->GetBuffer(stream, kBufferMs, buffer.Receive()));
    VARIANT data;
    ::VariantInit(&data);
    long length = 0;
    // The results are chained through hr and checked only after VariantClear, so the sample's data
    // is released even when a step fails.
    HRESULT hr = sample->get_Data(&data);
    hr = SUCCEEDED(hr) ? sample->get_ActualLength(&length) : hr;
    hr = SUCCEEDED(hr) ? buffer->SetData(length, data) : hr;
    ::VariantClear(&data);
    VxCheck(hr);
    long times[4] = {};
    // A sample need not have times. The buffer's times are then cleared and not left as they were
    // found, so the writer gets no times that do not belong to this sample.
    if (SUCCEEDED(sample->GetTime(&times[0], &times[1], &times[2], &times[3])))
        VxCheck(buffer->SetTime(times[0], times[1], times[2], times[3]));
    else
        buffer->ClearTime();
    VARIANT_BOOL flag = VARIANT_FALSE;
    VxCheck(sample->get_SyncPoint(&flag));
    VxCheck(buffer->put_SyncPoint(flag));
    VxCheck(sample->get_Preroll(&flag));
    VxCheck(buffer->put_Preroll(flag));
    VxCheck(sample->get_Discontinuity(&flag));
    VxCheck(buffer->put_Discontinuity(flag));
    VxCheck(source->Deliver(stream, buffer.Get(), kBufferMs));
}

// The end of one input: its reading stops and the merge's stream ends; both results ignored,
// since the stream ends this way whether the input ran out or failed.
void EndInput(IVexoraConvert* convert, IVexoraMultiStreamSource* source, long stream)
{
    convert->Stop();
    source->EndStream(stream, kEndStreamMs);
}

// A state that cannot be read counts as not running, so CopySamples ends the stream and does not
// wait on an input that no longer answers.
bool IsConverting(IVexoraConvert* convert)
{
    long state = 0;
    return SUCCEEDED(convert->get_State(&state)) && state == VexoraConvertRunning;
}

} // namespace

CMMNarrationMerge::CMMNarrationMerge(IVexoraConvert* convert) : m_convert(convert)
{
}

CMMNarrationMerge::~CMMNarrationMerge() = default;

void CMMNarrationMerge::SetVideoPath(const CString& path)
{
    m_videoPath = path;
}

const CString& CMMNarrationMerge::GetVideoPath() const
{
    return m_videoPath;
}

void CMMNarrationMerge::SetMergeTempPath(const CString& path)
{
    m_mergeTempPath = path;
}

const CString& CMMNarrationMerge::GetMergeTempPath() const
{
    return m_mergeTempPath;
}

void CMMNarrationMerge::MergeAudioAndVideo(const CString& video, const CString& audio, CMMConversionPromptDlg* prompt)
{
    if (!m_convert || !prompt)
        throw CVxNotInitializedException("");
    RefPtr<IVexoraConvert> videoInput;
    RefPtr<IVexoraConvert> audioInput;
    if (FAILED(CreateToolkitObject(CLSID_VexoraConvert, IID_IVexoraConvert, videoInput)) ||
        FAILED(CreateToolkitObject(CLSID_VexoraConvert, IID_IVexoraConvert, audioInput)))
        throw CVxNotInitializedException("Can't instantiate convert library");
    // The format follows the file given to SetVideoPath, not the video argument. Anything but ASF,
    // including a file that could not be read, gives an AVI target.
    m_convert->put_TargetFormat(GetVideoFileFormat() == VexoraMediaAsf ? VexoraTargetAsf : VexoraTargetAvi);
    RefPtr<IVexoraMultiStreamSource> source;
    if (FAILED(CreateToolkitObject(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource, source)))
        throw CVxNotInitializedException("Can't instantiate multi stream source library");
    // Set before the inputs are prepared, since each PrepareMergeInput call puts a media type on
    // its own stream, 0 or 1.
    VxCheck(source->put_StreamCount(2));

    RefPtr<IVexoraSampleTarget> pictures;
    RefPtr<IVexoraSampleTarget> sound;
    prompt->SetProgressText("Extracting video samples...");
    PrepareMergeInput(videoInput.Get(), video, kVideoMajorType, pictures, source.Get(), 0);
    prompt->SetProgressText("Extracting audio samples...");
    PrepareMergeInput(audioInput.Get(), audio, kAudioMajorType, sound, source.Get(), 1);

    prompt->SetProgressText("Preparing the destination file...");
    VxCheck(m_convert->put_SourceObject(source.Get()));
    VxCheck(m_convert->put_TargetFile(CVxBstr(m_mergeTempPath).Get()));
    // The writer has to be running before the copying begins, so that it can take the samples
    // CopySamples delivers to the source.
    VxCheck(m_convert->Start());
    prompt->SetProgressText("Copying video samples...");
    CopySamples(videoInput.Get(), pictures.Get(), source.Get(), 0);
    prompt->SetProgressText("Copying audio samples...");
    CopySamples(audioInput.Get(), sound.Get(), source.Get(), 1);
    // Stopping the writer, running or not, also answers a write failure (a full disk) that ended
    // its run early: a merge file that could not be written is never reported done.
    VxCheck(m_convert->Stop());

    // These references go before the resets below, so that this method does not itself keep the
    // source alive when the writer lets go of it.
    pictures.Reset();
    sound.Reset();
    videoInput.Reset();
    audioInput.Reset();
    source.Reset();
    // Letting go of the source and the target closes the merge file, complete and free.
    VxCheck(m_convert->ResetSource());
    VxCheck(m_convert->ResetTarget());
    prompt->SetProgressText("Done.");
}

// Connects the input twice: first to a probe that shows which streams the file holds, then to the
// sample target that will hand out its samples. The target is created here and returned to the
// caller, and the input is already running when the method returns.
void CMMNarrationMerge::PrepareMergeInput(IVexoraConvert* convert, const CString& file, const CString& majorType,
                                          RefPtr<IVexoraSampleTarget>& target, IVexoraMultiStreamSource* source,
                                          long stream)
{
    VxCheck(convert->put_SourceFile(CVxBstr(file).Get()));
    RefPtr<IVexoraMultiStreamTarget> probe;
    RefPtr<IVexoraMediaType> type;
    VxCheck(CreateToolkitObject(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget, probe));
    VxCheck(CreateToolkitObject(CLSID_VexoraSampleTarget, IID_IVexoraSampleTarget, target));
    VxCheck(CreateToolkitObject(CLSID_VexoraMediaType, IID_IVexoraMediaType, type));

    // The probe finds which streams the file holds; what it answers is judged by the mask alone.
    long mask = 0;
    probe->put_StreamCount(kProbeStreams);
    convert->put_TargetObject(probe.Get());
    // The mask starts at 0, so a probe that fails without filling it counts as a file without the
    // wanted track, and the tests below throw.
    convert->get_StreamMask(&mask);
    // Takes the probe off again, so that the sample target can be attached in its place.
    convert->ResetTarget();
    if (majorType.Compare(kVideoMajorType) == 0)
    {
        if (!(mask & VexoraConvertVideoStream))
            throw CVxInvalidArgumentException("The passed video file does not contain a video track");
    }
    else if (majorType.Compare(kAudioMajorType) == 0)
    {
        if (!(mask & VexoraConvertAudioStream))
            throw CVxInvalidArgumentException("The passed audio file does not contain an audio track");
    }
    else
    {
        throw CVxInternalException("");
    }

    VxCheck(type->put_MajorType(CVxBstr(majorType).Get()));
    // The accepted type limits the target to one kind of stream, so it has to be set before the
    // target is attached to the input.
    VxCheck(target->put_AcceptedType(type.Get()));
    type.Reset();
    VxCheck(convert->put_TargetObject(target.Get()));
    VxCheck(convert->Start());
    RefPtr<IVexoraMediaType> connected;
    // The type put above names only the kind of stream. The connected type is the one agreed with
    // the input, and the source needs it to describe the samples it will deliver.
    VxCheck(target->get_ConnectedType(connected.Receive()));
    VxCheck(source->put_MediaType(stream, connected.Get()));
}

void CMMNarrationMerge::CopySamples(IVexoraConvert* convert, IVexoraSampleTarget* target,
                                    IVexoraMultiStreamSource* source, long stream)
{
    for (;;)
    {
        RefPtr<IVexoraSample> sample;
        // A missing sample is the signal to look at hr, which tells a timeout from the end. If an
        // input needs 7 seconds for a sample, the waits of 3000 ms time out at 3 and 6 seconds,
        // and the third one gets it.
        const HRESULT hr = target->NextSample(kNextSampleMs, sample.Receive());
        if (!sample)
        {
            // A slow input is waited for as long as it still reads: only the end of its stream,
            // or an input that stopped, ends the copy.
            if (hr == VEXORA_E_TIMEOUT && IsConverting(convert))
            {
                CMMConversionPromptDlg::DispatchWaitingMessages();
                continue;
            }
            EndInput(convert, source, stream);
            return;
        }
        try
        {
            CopySample(sample.Get(), source, stream);
        }
        catch (...)
        {
            // The input is stopped and its stream ended before the exception goes on, so neither
            // is left open while the caller handles the failure.
            EndInput(convert, source, stream);
            throw;
        }
    }
}

// Finds the format value of the file's video stream. Failures raised as CVxException come back as
// VexoraMediaUnreadable, so the caller needs no handling of its own.
long CMMNarrationMerge::GetVideoFileFormat() const
{
    try
    {
        RefPtr<IVexoraMediaInfo> info;
        VxCheck(CreateToolkitObject(CLSID_VexoraMediaInfo, IID_IVexoraMediaInfo, info));
        VxCheck(info->put_SourceFile(CVxBstr(m_videoPath).Get()));
        CVxBstr major;
        VxCheck(info->get_MajorType(major.Receive()));
        // The first answer is for the stream selected by default. Only if that is not video are
        // the streams tried in turn, and the search stops with the video stream still selected, so
        // get_FormatValue below is asked about that one.
        if (major.ToString().Compare(kVideoMajorType) != 0)
        {
            long count = 0;
            VxCheck(info->get_StreamCount(&count));
            long index = 0;
            for (; index < count; ++index)
            {
                VxCheck(info->put_SelectedStream(index));
                VxCheck(info->get_MajorType(major.Receive()));
                if (major.ToString().Compare(kVideoMajorType) == 0)
                    break;
            }
            // The index reaches count only when no stream matched, which includes a count of 0.
            // The exception is caught below and turned into VexoraMediaUnreadable.
            if (index == count)
                throw CVxException("");
        }
        long value = VexoraMediaUnreadable;
        VxCheck(info->get_FormatValue(&value));
        info->Close();
        return value;
    }
    catch (const CVxException&)
    {
        return VexoraMediaUnreadable;
    }
}
