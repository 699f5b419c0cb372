/*
 * Writes the fixtures through DirectShow test graphs, then joins or merges them sample by sample
 * through the registered toolkit objects. The fixture functions chain HRESULTs: AddStream puts a
 * push source in front of a writer filter and the finished graph runs to its end. Join and Merge
 * use gtest assertions instead and share one path: a convert control reads into a target object,
 * CopySample carries each sample into a multi-stream source, and another control writes that
 * source to the file. In both, stream 0 is the picture and stream 1 the sound, and the writer
 * starts only once both streams have their types.
 */
#include "ConvertBenchRecordings.h"

#include <gtest/gtest.h>
#include <mmreg.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "BenchScenePlan.h"
#include "CAcmCompressor.h"
#include "CAviMux.h"
#include "CTestGraph.h"
#include "CTestPushSource.h"
#include "CWavWriter.h"
#include "CaptureTestSupport.h"
#include "ScrBenchScenes.h"
#include "TestAviParser.h"
#include "TestGraphPins.h"
#include "ToneTools.h"
#include "VexoraValues.h"

namespace {

// The screen codec's encoder filter.
const CLSID CLSID_ScreenEncoder = {0xE2B7DC23, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

// Someone typing on a 1920 x 1080 desktop, from `first` steps on. Typing, the common screen
// recording, is what the fixtures hold: in the scenes that change more (a dragged window,
// scrolling) the screen codec writes a debugger trace line for each of thousands of steps per
// frame, a wineserver round trip each under Wine, which makes writing a one-minute fixture take
// far longer than the conversions measured here.
TestStreamPlan TypingPlan(int first)
{
    return ScenePlan(CScrBenchScene::Typing, kWidth, kHeight, kSeconds * kFramesPerSecond, kFrameTime, first);
}

// A recording as the capture control writes one: the scene coded by the screen codec's encoder
// filter and the tone coded as IMA ADPCM (the toolkit's ACM compressor's default), interleaved
// a second at a time by the toolkit's AVI writer.
HRESULT WriteRecording(int firstStep, double hz, const std::wstring& path)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> mux;
    ComPtr<IBaseFilter> encoder;
    ComPtr<IBaseFilter> compressor;
    ComPtr<IFileSinkFilter> sink;
    ComPtr<IConfigInterleaving> interleaving;
    // From here on hr keeps the first failure and every later step is skipped, so no interface
    // pointer is used unless the call that filled it succeeded.
    HRESULT hr = CreateFilter(CAviMux::CreateInstance, mux);
    if (SUCCEEDED(hr))
    {
        hr = CreateFilter(CAcmCompressor::CreateInstance, compressor);
    }
    if (SUCCEEDED(hr))
    {
        hr = CoCreateInstance(CLSID_ScreenEncoder, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(encoder.Receive()));
    }
    if (SUCCEEDED(hr))
    {
        hr = mux.As(IID_IFileSinkFilter, sink);
    }
    if (SUCCEEDED(hr))
    {
        hr = mux.As(IID_IConfigInterleaving, interleaving);
    }
    const REFERENCE_TIME period = kSecond;
    hr = SUCCEEDED(hr) ? sink->SetFileName(path.c_str(), NULL) : hr;
    hr = SUCCEEDED(hr) ? interleaving->put_Mode(INTERLEAVE_FULL) : hr;
    // The period is in units of 100 ns, so 10,000,000 is one second.
    hr = SUCCEEDED(hr) ? interleaving->put_Interleaving(&period, NULL) : hr;
    hr = SUCCEEDED(hr) ? graph.Add(mux.Get(), L"mux") : hr;
    // The picture is connected before the sound; WriteBenchRecordings later expects the frame
    // count in the file's first stream.
    hr = SUCCEEDED(hr) ? AddStream(graph, TypingPlan(firstStep), {encoder.Get()}, mux.Get()) : hr;
    hr = SUCCEEDED(hr) ? AddStream(graph, TonePlan(hz), {compressor.Get()}, mux.Get()) : hr;
    return SUCCEEDED(hr) ? graph.RunToCompletion(kFixtureWaitMs) : hr;
}
} // namespace

TestStreamPlan TonePlan(double hz)
{
    // At 60 seconds this is 22050 * 60 = 1,323,000 frames in blocks of 2205, that is 600 samples.
    // The rate is widened to size_t before the multiplication, so a 64-bit build does not do it in
    // 32 bits.
    return TonePlan(MakeTone(hz, 8000, kToneRate, static_cast<size_t>(kToneRate) * kSeconds), kToneRate,
                    kToneBlockFrames);
}

// `to` is not added here, so the caller must have put it in the graph already, as WriteRecording
// and WriteNarration do. The transforms are added and connected one at a time, each to the filter
// before it.
HRESULT AddStream(CTestGraph& graph, const TestStreamPlan& plan, const std::vector<IBaseFilter*>& transforms,
                  IBaseFilter* to)
{
    ComPtr<IBaseFilter> source;
    HRESULT hr = CTestPushSource::Create(plan, source.Receive());
    if (SUCCEEDED(hr))
    {
        hr = graph.Add(source.Get(), NULL);
    }
    // This is null when the source could not be created, but then hr has failed and nothing below
    // uses it.
    IBaseFilter* from = source.Get();
    for (IBaseFilter* transform : transforms)
    {
        if (SUCCEEDED(hr))
        {
            hr = graph.Add(transform, NULL);
        }
        if (SUCCEEDED(hr))
        {
            hr = graph.ConnectDirect(from, transform);
        }
        from = transform;
    }
    // With no transforms `from` is still the source, which is then connected straight to `to`; the
    // narration is written that way.
    return SUCCEEDED(hr) ? graph.ConnectDirect(from, to) : hr;
}

HRESULT PutText(IVexoraConvert* convert, HRESULT (STDMETHODCALLTYPE IVexoraConvert::*put)(BSTR),
                const std::wstring& text)
{
    // The setter gets a BSTR as an input argument, so by COM's rules it stays ours and is freed
    // here whether or not the call succeeded.
    BSTR value = SysAllocString(text.c_str());
    const HRESULT hr = (convert->*put)(value);
    SysFreeString(value);
    return hr;
}

// Fills a buffer in a fixed order: times, then data, then flags, and delivers it only when each
// step succeeded. `pStop` is written only for a sample that has times, so after an untimed one the
// caller keeps its previous value.
HRESULT CopySample(IVexoraSample* pFrom, IVexoraMultiStreamSource* pTo, long stream, REFERENCE_TIME offset,
                   REFERENCE_TIME* pStop)
{
    ComPtr<IVexoraSample> buffer;
    HRESULT hr = pTo->GetBuffer(stream, kBufferMs, buffer.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    long t[4] = {};
    // Only S_OK counts as having both times; another success code takes the untimed branch.
    if (pFrom->GetTime(&t[0], &t[1], &t[2], &t[3]) == S_OK)
    {
        // A time comes as two signed 32-bit halves, low one first. The casts through uint32_t stop
        // sign extension: 300 s is 3,000,000,000 units, whose low half reads as -1,294,967,296 in
        // a long and would otherwise fill the upper 32 bits with ones.
        const uint64_t start =
            ((static_cast<uint64_t>(static_cast<uint32_t>(t[1])) << 32) | static_cast<uint32_t>(t[0])) +
            static_cast<uint64_t>(offset);
        const uint64_t stop =
            ((static_cast<uint64_t>(static_cast<uint32_t>(t[3])) << 32) | static_cast<uint32_t>(t[2])) +
            static_cast<uint64_t>(offset);
        *pStop = static_cast<REFERENCE_TIME>(stop);
        // The moved times are split again the same way, low half and then high half.
        hr = buffer->SetTime(static_cast<long>(start), static_cast<long>(start >> 32), static_cast<long>(stop),
                             static_cast<long>(stop >> 32));
    }
    else
    {
        // An untimed sample must not go out with times that were set on the buffer earlier.
        hr = buffer->ClearTime();
    }
    long length = 0;
    VARIANT data;
    // Initialised before the chain, so that VariantClear below is valid even when get_Data was
    // skipped or failed.
    VariantInit(&data);
    hr = SUCCEEDED(hr) ? pFrom->get_ActualLength(&length) : hr;
    hr = SUCCEEDED(hr) ? pFrom->get_Data(&data) : hr;
    hr = SUCCEEDED(hr) ? buffer->SetData(length, data) : hr;
    // Cleared only after SetData has had the array.
    VariantClear(&data);
    VARIANT_BOOL flags[3] = {VARIANT_FALSE, VARIANT_FALSE, VARIANT_FALSE};
    hr = SUCCEEDED(hr) ? pFrom->get_SyncPoint(&flags[0]) : hr;
    hr = SUCCEEDED(hr) ? pFrom->get_Preroll(&flags[1]) : hr;
    hr = SUCCEEDED(hr) ? pFrom->get_Discontinuity(&flags[2]) : hr;
    // The flags are written even when false, so the buffer takes the sample's values and not ones
    // set before.
    hr = SUCCEEDED(hr) ? buffer->put_SyncPoint(flags[0]) : hr;
    hr = SUCCEEDED(hr) ? buffer->put_Preroll(flags[1]) : hr;
    hr = SUCCEEDED(hr) ? buffer->put_Discontinuity(flags[2]) : hr;
    return SUCCEEDED(hr) ? pTo->Deliver(stream, buffer.Get(), kBufferMs) : hr;
}

// The assertions return from this function only, so a caller has to check HasFatalFailure before
// it trusts the file. The reader and its target serve all the recordings in turn, while the writer
// is started once and stays on one file.
void Join(const std::vector<std::wstring>& recordings, const wchar_t* videoSubtype, const wchar_t* videoCompressor,
          const std::wstring& path)
{
    ComPtr<IVexoraConvert> writer = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamSource> joined =
        CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
    ComPtr<IVexoraConvert> reader = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamTarget> target =
        CreateToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
    ASSERT_TRUE(writer && joined && reader && target);
    ASSERT_HRESULT_SUCCEEDED(writer->put_TargetFormat(VexoraTargetAvi));
    if (*videoCompressor != L'\0')
    {
        ComPtr<IVexoraProcessorList> list;
        ASSERT_HRESULT_SUCCEEDED(writer->get_VideoCompressors(list.Receive()));
        ASSERT_HRESULT_SUCCEEDED(list->Refresh());
        BSTR name = SysAllocString(videoCompressor);
        long index = -1;
        // The result is kept and the name freed before the assertion, which would otherwise return
        // without freeing it.
        const HRESULT hr = list->Find(name, &index);
        SysFreeString(name);
        ASSERT_HRESULT_SUCCEEDED(hr);
        ASSERT_HRESULT_SUCCEEDED(list->Select(index));
    }
    // `lastEnd` follows the stop time of the last timed sample copied, from whichever stream. If
    // the first recording's last sample ends at 60 s, the second one starts with an offset of
    // 600,000,000.
    REFERENCE_TIME offset = 0;
    REFERENCE_TIME lastEnd = 0;
    for (size_t r = 0; r < recordings.size(); r++)
    {
        // The join source opens the recording: its streams found by a 40-stream probe, then
        // read in the types asked for.
        ASSERT_HRESULT_SUCCEEDED(reader->ResetTarget());
        ASSERT_HRESULT_SUCCEEDED(reader->ResetSource());
        ASSERT_HRESULT_SUCCEEDED(PutText(reader.Get(), &IVexoraConvert::put_SourceFile, recordings[r]));
        ASSERT_HRESULT_SUCCEEDED(target->put_StreamCount(40));
        ASSERT_HRESULT_SUCCEEDED(reader->put_TargetObject(target.Get()));
        long mask = 0;
        ASSERT_HRESULT_SUCCEEDED(reader->get_StreamMask(&mask));
        // The mask has one bit per stream found: 3 is the sound's bit 1 and the picture's bit 2,
        // the same bits Merge asks for. A recording with only one of them, or with a further
        // stream, stops the join here.
        ASSERT_EQ(mask, 3);
        // The same target object serves the probe and the reading, so it is taken off the control
        // before its stream count goes from 40 to 2.
        ASSERT_HRESULT_SUCCEEDED(reader->ResetTarget());
        ASSERT_HRESULT_SUCCEEDED(target->put_StreamCount(2));
        // With the null subtype the picture arrives as it was coded, and with kRgb24 it arrives
        // decoded. The sound is asked for with the null subtype in both cases.
        ASSERT_HRESULT_SUCCEEDED(target->put_MediaType(0, TypeOf(kVideo, videoSubtype).Get()));
        ASSERT_HRESULT_SUCCEEDED(target->put_MediaType(1, TypeOf(kAudio, kNull).Get()));
        ASSERT_HRESULT_SUCCEEDED(reader->put_TargetObject(target.Get()));
        ASSERT_HRESULT_SUCCEEDED(reader->Start());
        // This waits until the reader has started, because the types are read from its connected
        // target. They are not set again, so the samples of later recordings go out under the
        // first recording's types and need to match them.
        if (r == 0)
        {
            // The join target takes the first recording's types and starts writing.
            ASSERT_HRESULT_SUCCEEDED(joined->put_StreamCount(2));
            for (long s = 0; s < 2; s++)
            {
                ComPtr<IVexoraMediaType> type;
                ASSERT_HRESULT_SUCCEEDED(target->get_MediaType(s, type.Receive()));
                ASSERT_HRESULT_SUCCEEDED(joined->put_MediaType(s, type.Get()));
            }
            ASSERT_HRESULT_SUCCEEDED(writer->ResetSource());
            ASSERT_HRESULT_SUCCEEDED(PutText(writer.Get(), &IVexoraConvert::put_TargetFile, kJoinDummyName));
            ASSERT_HRESULT_SUCCEEDED(PutText(writer.Get(), &IVexoraConvert::put_TargetFile, path));
            ASSERT_HRESULT_SUCCEEDED(writer->put_SourceObject(joined.Get()));
            ASSERT_HRESULT_SUCCEEDED(writer->Start());
        }
        // Fixed for the whole recording: `lastEnd` moves with each sample copied below, and using
        // it directly would shift the samples of one recording by different amounts.
        offset = lastEnd;
        long stream = -1;
        // Any result but S_OK ends the recording, a time-out as well as the end of its streams.
        // The loop does not tell them apart; the benchmarks count the frames of the finished file.
        while (target->WaitForSample(kJoinWaitMs, &stream) == S_OK)
        {
            ComPtr<IVexoraSample> sample;
            ASSERT_HRESULT_SUCCEEDED(target->TakeSample(stream, 0, sample.Receive()));
            ASSERT_HRESULT_SUCCEEDED(CopySample(sample.Get(), joined.Get(), stream, offset, &lastEnd));
        }
        // The reader is stopped before the next round resets its target and source.
        ASSERT_HRESULT_SUCCEEDED(reader->Stop());
    }
    // The end of the join: every stream ended, the writer stopped when still running, the file
    // closed by the dummy name.
    for (long s = 0; s < 2; s++)
    {
        ASSERT_HRESULT_SUCCEEDED(joined->EndStream(s, kEndMs));
    }
    long state = 0;
    ASSERT_HRESULT_SUCCEEDED(writer->get_State(&state));
    if (state == 2)
    {
        ASSERT_HRESULT_SUCCEEDED(writer->Stop());
    }
    ASSERT_HRESULT_SUCCEEDED(PutText(writer.Get(), &IVexoraConvert::put_TargetFile, kJoinDummyName));
    ASSERT_HRESULT_SUCCEEDED(writer->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(reader->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(reader->ResetSource());
}

// The expectations here do not stop the function, so after a parse failure the result can be
// short; callers assert its size before they index it.
std::vector<size_t> ChunksOf(const std::wstring& path)
{
    ParsedAvi avi;
    std::vector<size_t> chunks;
    EXPECT_TRUE(ParseAviFile(path, avi));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    for (const ParsedStream& stream : avi.streams)
    {
        size_t count = 0;
        for (const ParsedChunkRef& chunk : stream.indexed)
        {
            // An AVI can hold zero-length chunks, for dropped frames for instance, and these are
            // left out: indexed sizes of 500, 0 and 20 count as 2.
            count += chunk.size > 0 ? 1 : 0;
        }
        chunks.push_back(count);
    }
    return chunks;
}

void Report(const char* what, double mediaSeconds, double elapsed, const char* target)
{
    // The last figure is media time over elapsed time: 120 s of media in 8 s prints 15.00. The
    // target text follows it directly and so brings its own leading space.
    std::printf("%-46s %7.1f s of media in %7.2f s: %6.2f x real time%s\n", what, mediaSeconds, elapsed,
                mediaSeconds / elapsed, target);
    std::fflush(stdout);
}

double FileMegabytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    {
        // A file that cannot be queried gives 0, the same as an empty one; the figure is only
        // printed.
        return 0;
    }
    return static_cast<double>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) / 1e6;
}

void WriteBenchRecordings(const std::wstring& first, const std::wstring& second)
{
    // Registration comes first, since WriteRecording creates the encoder filter by its CLSID.
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    std::printf("fixtures: %d s each, %ld x %ld at %d frames per second\n", kSeconds, kWidth, kHeight,
                kFramesPerSecond);
    // With 60 seconds at 10 frames per second the second recording starts at step 600, just after
    // the first one's steps 0 to 599. The different tones tell their sound apart.
    const struct
    {
        const std::wstring* file;
        int firstStep;
        double hz;
        const char* name;
    } recordings[] = {{&first, 0, 440.0, "first recording"},
                      {&second, kSeconds * kFramesPerSecond, 550.0, "second recording"}};
    for (const auto& r : recordings)
    {
        Stopwatch watch;
        ASSERT_HRESULT_SUCCEEDED(WriteRecording(r.firstStep, r.hz, *r.file));
        // Read before the file is parsed, so the check is not part of the time printed.
        const double elapsed = watch.Elapsed();
        const std::vector<size_t> chunks = ChunksOf(*r.file);
        ASSERT_EQ(chunks.size(), 2u);
        ASSERT_EQ(chunks[0], static_cast<size_t>(kSeconds * kFramesPerSecond));
        std::printf("fixture %s: %zu frames coded by the screen encoder filter, %zu sound chunks, "
                    "%.1f MB in %.1f s (%.1f ms per frame)\n",
                    r.name, chunks[0], chunks[1], FileMegabytes(*r.file), elapsed,
                    1000.0 * elapsed / static_cast<double>(chunks[0]));
    }
}

// A narration as the capture control writes one: PCM sound through the toolkit's WAV writer.
HRESULT WriteNarration(const std::wstring& path)
{
    // No COM apartment is opened here; the benchmark's set-up enters one before the call, as the
    // one in WriteBenchRecordings has ended by then.
    CTestGraph graph;
    ComPtr<IBaseFilter> writer;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = CreateFilter(CWavWriter::CreateInstance, writer);
    hr = SUCCEEDED(hr) ? writer.As(IID_IFileSinkFilter, sink) : hr;
    hr = SUCCEEDED(hr) ? sink->SetFileName(path.c_str(), NULL) : hr;
    hr = SUCCEEDED(hr) ? graph.Add(writer.Get(), L"writer") : hr;
    hr = SUCCEEDED(hr) ? AddStream(graph, TonePlan(330.0), {}, writer.Get()) : hr;
    return SUCCEEDED(hr) ? graph.RunToCompletion(kFixtureWaitMs) : hr;
}

namespace {

// One input of the merge: the file's stream of the major type (its bit of the stream mask)
// read through a convert control into a sample target, its connected type given to the stream
// of the merge's source.
void PrepareMergeInput(IVexoraConvert* convert, const std::wstring& file, const wchar_t* major, long maskBit,
                       ComPtr<IVexoraSampleTarget>& target, IVexoraMultiStreamSource* source, long stream)
{
    // The control is left running, with `target` handed back to the caller for CopySamples to
    // drain. The probe object serves only to get the stream mask.
    ASSERT_HRESULT_SUCCEEDED(PutText(convert, &IVexoraConvert::put_SourceFile, file));
    ComPtr<IVexoraMultiStreamTarget> probe =
        CreateToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
    target = CreateToolkitObject<IVexoraSampleTarget>(CLSID_VexoraSampleTarget, IID_IVexoraSampleTarget);
    ASSERT_TRUE(probe && target);
    ASSERT_HRESULT_SUCCEEDED(probe->put_StreamCount(20));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(probe.Get()));
    long mask = 0;
    ASSERT_HRESULT_SUCCEEDED(convert->get_StreamMask(&mask));
    // Only the wanted bit is tested, so a file with other streams passes: a recording's mask of 3
    // still holds the picture's bit 2.
    ASSERT_NE(mask & maskBit, 0);
    ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(target->put_AcceptedType(TypeOf(major, kNull).Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    // The type is known only once the control has connected its target, hence after Start.
    ComPtr<IVexoraMediaType> connected;
    ASSERT_HRESULT_SUCCEEDED(target->get_ConnectedType(connected.Receive()));
    ASSERT_HRESULT_SUCCEEDED(source->put_MediaType(stream, connected.Get()));
}

// Every sample of an input into its stream of the merge's source, then the stream's end.
void CopySamples(IVexoraConvert* convert, IVexoraSampleTarget* target, IVexoraMultiStreamSource* source, long stream)
{
    ComPtr<IVexoraSample> sample;
    // CopySample needs somewhere to put the stop time; a merge moves nothing, so the value is not
    // used.
    REFERENCE_TIME stop = 0;
    while (target->NextSample(kNextSampleMs, sample.Receive()) == S_OK)
    {
        ASSERT_HRESULT_SUCCEEDED(CopySample(sample.Get(), source, stream, 0, &stop));
        // Released before the next wait, so that the pointer is empty when it receives the next
        // sample.
        sample.Reset();
    }
    ASSERT_HRESULT_SUCCEEDED(convert->Stop());
    ASSERT_HRESULT_SUCCEEDED(source->EndStream(stream, kEndMs));
}

} // namespace

void Merge(const std::wstring& recording, const std::wstring& narration, const std::wstring& path)
{
    ComPtr<IVexoraConvert> writer = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraConvert> video = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraConvert> audio = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamSource> source =
        CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
    ASSERT_TRUE(writer && video && audio && source);
    ASSERT_HRESULT_SUCCEEDED(writer->put_TargetFormat(VexoraTargetAvi));
    // The stream count comes before PrepareMergeInput, which sets the type of stream 0 or 1.
    ASSERT_HRESULT_SUCCEEDED(source->put_StreamCount(2));
    ComPtr<IVexoraSampleTarget> pictures;
    ComPtr<IVexoraSampleTarget> sound;
    PrepareMergeInput(video.Get(), recording, kVideo, 2, pictures, source.Get(), 0);
    // An assertion that fails in a helper returns only from the helper, so each call is followed
    // by this check.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    PrepareMergeInput(audio.Get(), narration, kAudio, 1, sound, source.Get(), 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_HRESULT_SUCCEEDED(writer->put_SourceObject(source.Get()));
    ASSERT_HRESULT_SUCCEEDED(PutText(writer.Get(), &IVexoraConvert::put_TargetFile, path));
    ASSERT_HRESULT_SUCCEEDED(writer->Start());
    // The whole picture is copied and its stream ended before the first sound sample is taken,
    // although both readers are already running.
    CopySamples(video.Get(), pictures.Get(), source.Get(), 0);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    CopySamples(audio.Get(), sound.Get(), source.Get(), 1);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    long state = 0;
    ASSERT_HRESULT_SUCCEEDED(writer->get_State(&state));
    // State 2 is running, as in Join; a writer that has already finished is not stopped again.
    if (state == 2)
    {
        ASSERT_HRESULT_SUCCEEDED(writer->Stop());
    }
    pictures.Reset();
    sound.Reset();
    ASSERT_HRESULT_SUCCEEDED(video->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(video->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(audio->ResetTarget());
    ASSERT_HRESULT_SUCCEEDED(audio->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(writer->ResetSource());
    ASSERT_HRESULT_SUCCEEDED(writer->ResetTarget());
}
