// The multi-stream source and target through the registered toolkit module, over a recording of
// the real capture control (640 x 480 KSCR video of the animation with IMA ADPCM sound) and a
// narration it recorded as WAV through the speech encoder. The merge's copy (each stream read
// through its own convert control into a sample target, every video sample delivered before any
// sound) reaches a third convert control's target unchanged with its times, and its AVI file
// holds the recording's frames and the narration's whole speech frames, read back stream by
// stream. The join's copy (two recordings read one after the other through multi-stream targets,
// decoded and passed through, re-timed after what was written) runs on without a gap, and
// written to AVI, encoded again with KSCR or passed through, every frame decodes and the frame
// count is the sum of the two; a 320 x 240 recording joined to the 640 x 480 one through the
// resize processor is written at 640 x 480. A conversion stopped while its source is still
// delivering leaves an AVI of what was written. A 40-stream target probes a
// recording and reads its types back; a finished stream fails at once with the end code and a
// slow one at its time-out with the other; a stalled writer makes a delivery time out; a
// sample's data takes only what its length names; the narration's coded speech stays one whole
// frame per sample with its format block, merged or decoded; a recording cut short converts up
// to its last whole chunk and a damaged one fails the source put; and the module unloads once
// all is released.
#include <gtest/gtest.h>

#include <mmreg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CaptureTestSupport.h"
#include "ScopedEnvironment.h"
#include "ScrKscrDecoding.h"
#include "SmallDisk.h"
#include "TestAviParser.h"
#include "ToolkitModule.h"
#include "VexoraValues.h"

namespace {

const RECT kRecordRegion = {20, 20, 660, 500};
// A second recording of the same size, so the join passes both through unchanged.
const RECT kSecondRegion = {60, 40, 700, 520};
const RECT kSilentRegion = {20, 20, 180, 140};
const RECT kSmallRegion = {20, 20, 340, 260};
const wchar_t kResizeMoniker[] =
    L"@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
const long kVideoProcessor0 = 512;
const wchar_t kVideo[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kAudio[] = L"{73647561-0000-0010-8000-00AA00389B71}";
const wchar_t kRgb24[] = L"{E436EB7D-524F-11CE-9F53-0020AF0BA770}";
const wchar_t kPcm[] = L"{00000001-0000-0010-8000-00AA00389B71}";
const wchar_t kNull[] = L"{00000000-0000-0000-0000-000000000000}";
const wchar_t kImaAdpcm[] = L"{00000011-0000-0010-8000-00AA00389B71}";
const wchar_t kSpeechEncoderName[] = L"Kova Speech Encoder";
const WORD kKqelFormatTag = 0x514B;
const size_t kKqelFormatBytes = 124;
const size_t kKqelHeaderBytes = 10;
// The subtype of the screen codec's frames: its FourCC in the media subtype pattern.
const wchar_t kKscr[] = L"{5243534B-0000-0010-8000-00AA00389B71}";
// The callers' time-outs: the next sample, a buffer and a delivery, the end of a stream.
const long kNextSampleMs = 3000;
const long kDeliverMs = 2000;
const long kEndMs = 5000;
// Far more than the file writer's buffer and the session's small file system hold.
const size_t kDeliveredAtMost = 8 << 20;
// A wait that would outlast the test program: a call given it must answer at once.
const long kForeverMs = 600000;

std::wstring SubtypeOf(IVexoraMediaType* type)
{
    BSTR text = NULL;
    EXPECT_HRESULT_SUCCEEDED(type->get_Subtype(&text));
    return ToBstrText(text);
}

std::vector<BYTE> BytesOf(const VARIANT& data)
{
    std::vector<BYTE> bytes;
    if (data.vt == (VT_ARRAY | VT_UI1))
    {
        const BYTE* p = static_cast<const BYTE*>(data.parray->pvData);
        bytes.assign(p, p + data.parray->rgsabound[0].cElements);
    }
    return bytes;
}

std::vector<BYTE> FormatOf(IVexoraMediaType* type)
{
    VARIANT format;
    VariantInit(&format);
    EXPECT_HRESULT_SUCCEEDED(type->get_Format(&format));
    std::vector<BYTE> bytes = BytesOf(format);
    VariantClear(&format);
    return bytes;
}

VARIANT ByteArray(const std::vector<BYTE>& bytes)
{
    VARIANT data;
    VariantInit(&data);
    data.vt = VT_ARRAY | VT_UI1;
    data.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!bytes.empty())
    {
        std::memcpy(data.parray->pvData, bytes.data(), bytes.size());
    }
    return data;
}

// The join target's and the merge's copy into a buffer of the source, `offset` added to its times.
HRESULT Deliver(IVexoraMultiStreamSource* source, long stream, const CopiedSample& copy, REFERENCE_TIME offset = 0)
{
    ComPtr<IVexoraSample> buffer;
    HRESULT hr = source->GetBuffer(stream, kDeliverMs, buffer.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    VARIANT data = ByteArray(copy.data);
    hr = buffer->SetData(static_cast<long>(copy.data.size()), data);
    VariantClear(&data);
    if (SUCCEEDED(hr))
    {
        const uint64_t start = static_cast<uint64_t>(copy.start + offset);
        const uint64_t stop = static_cast<uint64_t>(copy.stop + offset);
        hr = copy.hasTime ? buffer->SetTime(static_cast<long>(start), static_cast<long>(start >> 32),
                                            static_cast<long>(stop), static_cast<long>(stop >> 32))
                          : buffer->ClearTime();
    }
    if (SUCCEEDED(hr))
    {
        hr = buffer->put_SyncPoint(copy.sync ? VARIANT_TRUE : VARIANT_FALSE);
    }
    if (SUCCEEDED(hr))
    {
        hr = buffer->put_Discontinuity(copy.discontinuity ? VARIANT_TRUE : VARIANT_FALSE);
    }
    return SUCCEEDED(hr) ? source->Deliver(stream, buffer.Get(), kDeliverMs) : hr;
}

HRESULT PutSourceFile(IVexoraConvert* convert, const std::wstring& path)
{
    BSTR text = SysAllocString(path.c_str());
    const HRESULT hr = convert->put_SourceFile(text);
    SysFreeString(text);
    return hr;
}

ComPtr<IVexoraMultiStreamTarget> NewTarget(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& types,
                                           long count = 0)
{
    ComPtr<IVexoraMultiStreamTarget> target =
        CreateToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
    if (target)
    {
        EXPECT_HRESULT_SUCCEEDED(target->put_StreamCount(count > 0 ? count : static_cast<long>(types.size())));
        for (size_t i = 0; i < types.size(); i++)
        {
            EXPECT_HRESULT_SUCCEEDED(
                target->put_MediaType(static_cast<long>(i), TypeOf(types[i].first, types[i].second).Get()));
        }
    }
    return target;
}

// What a reader of a multi-stream target took, stream by stream, and how its last wait ended.
struct Taken
{
    std::vector<std::vector<CopiedSample>> streams;
    HRESULT last = S_OK;
};

// The join source's copy loop: wait for any stream, take its sample, until a wait fails.
Taken TakeAll(IVexoraMultiStreamTarget* target, long waitMs)
{
    Taken taken;
    long count = 0;
    EXPECT_HRESULT_SUCCEEDED(target->get_StreamCount(&count));
    taken.streams.resize(static_cast<size_t>(count));
    long stream = -1;
    while ((taken.last = target->WaitForSample(waitMs, &stream)) == S_OK)
    {
        ComPtr<IVexoraSample> sample;
        const HRESULT hr = target->TakeSample(stream, 0, sample.Receive());
        EXPECT_HRESULT_SUCCEEDED(hr);
        if (FAILED(hr))
        {
            break;
        }
        taken.streams[stream].push_back(CopyOfSample(sample.Get()));
    }
    return taken;
}

// Reads a multi-stream target on a thread of its own while the test feeds its source.
class TargetReader
{
public:
    TargetReader(IVexoraMultiStreamTarget* target, long waitMs)
        : m_thread([this, target, waitMs]() {
              ComApartment com{COINIT_MULTITHREADED};
              m_taken = TakeAll(target, waitMs);
          })
    {
    }
    ~TargetReader()
    {
        if (m_thread.joinable())
        {
            m_thread.join();
        }
    }
    const Taken& Finish()
    {
        m_thread.join();
        return m_taken;
    }

private:
    Taken m_taken;
    std::thread m_thread;
};

// One stream of a file read through a convert control into a sample target naming its major
// type only, as the merge prepares an input.
struct ReadStream
{
    ComPtr<IVexoraMediaType> type;
    std::vector<CopiedSample> samples;
};

ReadStream ReadThroughSampleTarget(const std::wstring& path, const wchar_t* major)
{
    ReadStream read;
    ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraSampleTarget> target =
        CreateToolkitObject<IVexoraSampleTarget>(CLSID_VexoraSampleTarget, IID_IVexoraSampleTarget);
    if (!convert || !target)
    {
        return read;
    }
    EXPECT_HRESULT_SUCCEEDED(target->put_AcceptedType(TypeOf(major, kNull).Get()));
    EXPECT_HRESULT_SUCCEEDED(PutSourceFile(convert.Get(), path));
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    EXPECT_HRESULT_SUCCEEDED(convert->Start());
    EXPECT_HRESULT_SUCCEEDED(target->get_ConnectedType(read.type.Receive()));
    ComPtr<IVexoraSample> sample;
    HRESULT hr = S_OK;
    while ((hr = target->NextSample(kNextSampleMs, sample.Receive())) == S_OK)
    {
        read.samples.push_back(CopyOfSample(sample.Get()));
        // A coded sample is handed out as long as it is, never padded to its picture's size.
        VARIANT data;
        VariantInit(&data);
        EXPECT_HRESULT_SUCCEEDED(sample->get_Data(&data));
        EXPECT_EQ(BytesOf(data).size(), read.samples.back().data.size());
        VariantClear(&data);
        sample.Reset();
    }
    EXPECT_EQ(hr, VEXORA_E_END_OF_STREAM);
    EXPECT_HRESULT_SUCCEEDED(convert->Stop());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
    return read;
}

// A multi-stream source of the given types feeding a convert control whose target is a
// multi-stream target taking every stream as it is.
struct Chain
{
    ComPtr<IVexoraMultiStreamSource> source;
    ComPtr<IVexoraConvert> convert;
    ComPtr<IVexoraMultiStreamTarget> target;
};

void BuildChain(const std::vector<IVexoraMediaType*>& types, Chain& chain)
{
    chain.source =
        CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
    chain.convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ASSERT_TRUE(chain.source && chain.convert);
    ASSERT_HRESULT_SUCCEEDED(chain.source->put_StreamCount(static_cast<long>(types.size())));
    std::vector<std::pair<const wchar_t*, const wchar_t*>> requests;
    for (size_t i = 0; i < types.size(); i++)
    {
        ASSERT_HRESULT_SUCCEEDED(chain.source->put_MediaType(static_cast<long>(i), types[i]));
        BSTR major = NULL;
        ASSERT_HRESULT_SUCCEEDED(types[i]->get_MajorType(&major));
        requests.push_back({ToBstrText(major) == kVideo ? kVideo : kAudio, kNull});
    }
    chain.target = NewTarget(requests);
    ASSERT_TRUE(chain.target);
    ASSERT_HRESULT_SUCCEEDED(chain.convert->put_SourceObject(chain.source.Get()));
    ASSERT_HRESULT_SUCCEEDED(chain.convert->put_TargetObject(chain.target.Get()));
    ASSERT_HRESULT_SUCCEEDED(chain.convert->Start());
}

void CloseChain(Chain& chain)
{
    EXPECT_HRESULT_SUCCEEDED(chain.convert->Stop());
    EXPECT_HRESULT_SUCCEEDED(chain.convert->ResetTarget());
    EXPECT_HRESULT_SUCCEEDED(chain.convert->ResetSource());
    chain = Chain();
}

class MultiStreamTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterModules();
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_file = new TempPath(L"multistream-recording.avi");
        RecordAnimation({kRecordRegion, kImaAdpcmMoniker, 3.0, 8}, s_file->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_parsed = new ParsedAvi;
        ASSERT_TRUE(ParseAviFile(s_file->Path(), *s_parsed));
        ASSERT_EQ(s_parsed->streams.size(), 2u);
        s_second = new TempPath(L"multistream-second.avi");
        RecordAnimation({kSecondRegion, kImaAdpcmMoniker, 3.0, 8}, s_second->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_small = new TempPath(L"multistream-small.avi");
        RecordAnimation({kSmallRegion, kImaAdpcmMoniker, 3.0, 8}, s_small->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_silent = new TempPath(L"multistream-silent.avi");
        RecordAnimation({kSilentRegion, std::wstring(), 0.5, 4}, s_silent->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_narration = new TempPath(L"multistream-narration.wav");
        RecordNarration(kSpeechEncoderName, 2.0, s_narration->Path());
        ASSERT_FALSE(HasFatalFailure());
        s_video = new ReadStream(ReadThroughSampleTarget(s_file->Path(), kVideo));
        s_audio = new ReadStream(ReadThroughSampleTarget(s_file->Path(), kAudio));
        ASSERT_TRUE(s_video->type && s_audio->type);
    }
    static void TearDownTestSuite()
    {
        delete s_video;
        delete s_audio;
        s_video = NULL;
        s_audio = NULL;
        // The suite's objects (the streams' types above) and every test's are released.
        EXPECT_EQ(ToolkitCanUnloadNow(), S_OK);
        delete s_parsed;
        delete s_file;
        delete s_narration;
        delete s_silent;
        delete s_small;
        delete s_second;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_video != NULL && s_audio != NULL);
        ASSERT_TRUE(s_video->type && s_audio->type);
    }

    // A recording's video chunks that hold a frame (an empty chunk is a dropped frame).
    static size_t FramesOf(const ParsedAvi& avi)
    {
        size_t frames = 0;
        for (const ParsedChunkRef& chunk : avi.streams[0].indexed)
        {
            frames += chunk.size > 0 ? 1 : 0;
        }
        return frames;
    }
    static size_t RecordedFrames() { return FramesOf(*s_parsed); }

    // Two recordings read through multi-stream targets, as the join source reads one after the
    // other: the samples of each reading and the streams' types.
    struct JoinCase
    {
        const wchar_t* videoSubtype;
        const wchar_t* audioSubtype;
        // The video compressor of the convert control writing a file (none when empty).
        const wchar_t* compressor;
        // Whether the second reading is of the 320 x 240 recording, both read through the resize
        // processor at 640 x 480 as the join does for recordings of different sizes; else of the
        // second 640 x 480 recording.
        bool resized;
    };
    struct Readings
    {
        std::vector<Taken> taken;
        ComPtr<IVexoraMediaType> types[2];
    };
    // The join source's resize set-up on a convert control: the resize processor selected and
    // given the output size.
    static void AddResize(IVexoraConvert* convert, long width, long height)
    {
        ComPtr<IVexoraProcessorList> registered;
        ComPtr<IVexoraProcessorList> selected;
        ASSERT_HRESULT_SUCCEEDED(convert->get_RegisteredVideoProcessors(registered.Receive()));
        ASSERT_HRESULT_SUCCEEDED(convert->get_SelectedVideoProcessors(selected.Receive()));
        BSTR name = SysAllocString(kResizeMoniker);
        long index = -1;
        const HRESULT hr = registered->Find(name, &index);
        SysFreeString(name);
        ASSERT_HRESULT_SUCCEEDED(hr);
        ASSERT_GE(index, 0);
        ComPtr<IVexoraDeviceEntry> entry;
        ASSERT_HRESULT_SUCCEEDED(registered->get_Item(index, entry.Receive()));
        VARIANT at;
        VariantInit(&at);
        ASSERT_HRESULT_SUCCEEDED(selected->Insert(entry.Get(), at));
        ComPtr<IUnknown> object;
        ASSERT_HRESULT_SUCCEEDED(convert->get_ProcessorObject(kVideoProcessor0, object.Receive()));
        ComPtr<IVexoraResize> resize;
        ASSERT_HRESULT_SUCCEEDED(object->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(resize.Receive())));
        const HRESULT steps[] = {resize->put_Enabled(0),           resize->put_Option1(0),
                                 resize->put_Option2(0),           resize->put_Option3(-1),
                                 resize->put_Option4(4),           resize->put_OutputWidth(width),
                                 resize->put_OutputHeight(height), resize->put_Enabled(-1)};
        for (const HRESULT step : steps)
        {
            ASSERT_HRESULT_SUCCEEDED(step);
        }
    }

    // Each file read through a multi-stream target in turn, as the join source reads one
    // recording after the other, resized to the case's size when it names one; every recorded
    // frame of each arrives.
    static void ReadEach(const JoinCase& c, Readings& readings)
    {
        for (const TempPath* file : {s_file, c.resized ? s_small : s_second})
        {
            ParsedAvi recorded;
            ASSERT_TRUE(ParseAviFile(file->Path(), recorded));
            ASSERT_FALSE(recorded.streams.empty());
            ComPtr<IVexoraConvert> convert =
                CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
            ComPtr<IVexoraMultiStreamTarget> target = NewTarget({{kVideo, c.videoSubtype}, {kAudio, c.audioSubtype}});
            ASSERT_TRUE(convert && target);
            if (c.resized)
            {
                AddResize(convert.Get(), 640, 480);
                ASSERT_FALSE(HasFatalFailure());
            }
            ASSERT_HRESULT_SUCCEEDED(PutSourceFile(convert.Get(), file->Path()));
            ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
            ASSERT_HRESULT_SUCCEEDED(convert->Start());
            for (long i = 0; i < 2; i++)
            {
                readings.types[i].Reset();
                ASSERT_HRESULT_SUCCEEDED(target->get_MediaType(i, readings.types[i].Receive()));
            }
            readings.taken.push_back(TakeAll(target.Get(), kCaptureWaitMs));
            EXPECT_EQ(readings.taken.back().last, VEXORA_E_END_OF_STREAM);
            EXPECT_EQ(readings.taken.back().streams[0].size(), FramesOf(recorded));
            EXPECT_HRESULT_SUCCEEDED(convert->Stop());
            EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
            EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
        }
    }

    // A join's re-timing: each reading after the latest stop time written so far, its streams
    // taken in the order of their times; then every stream ends. The latest, not the last sample's:
    // a recording's sound now runs to about its picture's end, and its last sound sample, written
    // after the last picture, may stop a few milliseconds before that picture does.
    static void WriteJoined(IVexoraMultiStreamSource* source, const Readings& readings,
                            std::vector<REFERENCE_TIME>& offsets)
    {
        REFERENCE_TIME lastEnd = 0;
        for (const Taken& reading : readings.taken)
        {
            const REFERENCE_TIME offset = lastEnd;
            offsets.push_back(offset);
            size_t next[2] = {0, 0};
            while (next[0] < reading.streams[0].size() || next[1] < reading.streams[1].size())
            {
                const long s = next[1] >= reading.streams[1].size() ||
                                       (next[0] < reading.streams[0].size() &&
                                        reading.streams[0][next[0]].start <= reading.streams[1][next[1]].start)
                                   ? 0
                                   : 1;
                const CopiedSample& sample = reading.streams[s][next[s]++];
                ASSERT_HRESULT_SUCCEEDED(Deliver(source, s, sample, offset));
                lastEnd = std::max(lastEnd, sample.stop + offset);
            }
        }
        for (long s = 0; s < 2; s++)
        {
            ASSERT_HRESULT_SUCCEEDED(source->EndStream(s, kEndMs));
        }
    }

    // How the joined streams were kept: as delivered, or read back from an AVI file, with its
    // samples as they were read or compressed again.
    enum class Kept
    {
        Delivered,
        InAvi,
        InAviCompressedAgain
    };

    // The joined streams hold both readings; times never go back and the second reading
    // follows the first one's last stop time with its samples as they were read (unless they
    // were compressed again). An AVI holds a picture per frame time, so there the second
    // reading's first picture is at the frame time nearest its re-timed start: that start is a
    // frame time when the first reading's picture ended last, and lies between two when its sound
    // ran on past its last picture (the recording stopped before the picture's next frame was due).
    static void ExpectJoined(const Taken& joined, const Readings& readings, const std::vector<REFERENCE_TIME>& offsets,
                             Kept kept)
    {
        const std::vector<Taken>& r = readings.taken;
        ASSERT_EQ(joined.streams[0].size(), r[0].streams[0].size() + r[1].streams[0].size());
        ASSERT_EQ(joined.streams[1].size(), r[0].streams[1].size() + r[1].streams[1].size());
        for (long s = 0; s < 2; s++)
        {
            for (size_t k = 1; k < joined.streams[s].size(); k++)
            {
                EXPECT_GE(joined.streams[s][k].start, joined.streams[s][k - 1].start) << s << ":" << k;
            }
        }
        const size_t firstOfSecond = r[0].streams[0].size();
        EXPECT_GE(offsets[1], r[0].streams[0].back().stop);
        const REFERENCE_TIME retimed = r[1].streams[0][0].start + offsets[1];
        if (kept == Kept::Delivered)
        {
            EXPECT_EQ(joined.streams[0][firstOfSecond].start, retimed);
        }
        else
        {
            const REFERENCE_TIME frameTime = joined.streams[0][0].stop - joined.streams[0][0].start;
            ASSERT_GT(frameTime, 0);
            const REFERENCE_TIME firstWritten = r[0].streams[0][0].start + offsets[0];
            const long long frames = std::llround(static_cast<double>(retimed - firstWritten) / frameTime);
            EXPECT_EQ(joined.streams[0][firstOfSecond].start, joined.streams[0][0].start + frames * frameTime)
                << "re-timed to " << retimed;
        }
        EXPECT_GE(joined.streams[0][firstOfSecond].start, joined.streams[0][firstOfSecond - 1].stop);
        if (kept != Kept::InAviCompressedAgain)
        {
            EXPECT_EQ(joined.streams[0][firstOfSecond].data, r[1].streams[0][0].data);
        }
    }

    // The bytes of the recording's video frames.
    static size_t RecordingBytes()
    {
        size_t bytes = 0;
        for (const CopiedSample& sample : s_video->samples)
        {
            bytes += sample.data.size();
        }
        return bytes;
    }

    static TempPath* s_file;
    static TempPath* s_narration;
    static TempPath* s_silent;
    static TempPath* s_small;
    static TempPath* s_second;
    static ParsedAvi* s_parsed;
    static ReadStream* s_video;
    static ReadStream* s_audio;
    ComApartment com{COINIT_APARTMENTTHREADED};
};

TempPath* MultiStreamTest::s_file = NULL;
TempPath* MultiStreamTest::s_narration = NULL;
TempPath* MultiStreamTest::s_silent = NULL;
TempPath* MultiStreamTest::s_small = NULL;
TempPath* MultiStreamTest::s_second = NULL;
ParsedAvi* MultiStreamTest::s_parsed = NULL;
ReadStream* MultiStreamTest::s_video = NULL;
ReadStream* MultiStreamTest::s_audio = NULL;

TEST_F(MultiStreamTest, MergeCopyDeliversEveryVideoSampleBeforeTheSoundAndBothArriveUnchanged)
{
    ASSERT_EQ(s_video->samples.size(), RecordedFrames());
    ASSERT_FALSE(s_audio->samples.empty());
    {
        Chain chain;
        BuildChain({s_video->type.Get(), s_audio->type.Get()}, chain);
        ASSERT_FALSE(HasFatalFailure());
        TargetReader reader(chain.target.Get(), kCaptureWaitMs);
        for (const CopiedSample& sample : s_video->samples)
        {
            ASSERT_HRESULT_SUCCEEDED(Deliver(chain.source.Get(), 0, sample));
        }
        ASSERT_HRESULT_SUCCEEDED(chain.source->EndStream(0, kEndMs));
        for (const CopiedSample& sample : s_audio->samples)
        {
            ASSERT_HRESULT_SUCCEEDED(Deliver(chain.source.Get(), 1, sample));
        }
        ASSERT_HRESULT_SUCCEEDED(chain.source->EndStream(1, kEndMs));
        const Taken& taken = reader.Finish();
        EXPECT_EQ(taken.last, VEXORA_E_END_OF_STREAM);
        ASSERT_EQ(taken.streams.size(), 2u);
        EXPECT_TRUE(taken.streams[0] == s_video->samples) << taken.streams[0].size() << " video samples";
        EXPECT_TRUE(taken.streams[1] == s_audio->samples) << taken.streams[1].size() << " sound samples";
        // The KSCR frames passed through with the recording's own format block.
        ComPtr<IVexoraMediaType> written;
        ASSERT_HRESULT_SUCCEEDED(chain.target->get_MediaType(0, written.Receive()));
        EXPECT_EQ(SubtypeOf(written.Get()), kKscr);
        EXPECT_EQ(FormatOf(written.Get()), FormatOf(s_video->type.Get()));
        CloseChain(chain);
    }
}

TEST_F(MultiStreamTest, JoinCopyOfTwoReadingsRunsOnWithoutAGapDecodedAndPassedThrough)
{
    const JoinCase cases[] = {
        {kRgb24, kPcm, L"", false},
        {kNull, kNull, L"", false},
        {kRgb24, kPcm, L"", true},
    };
    // A 640 x 480 RGB24 picture: rows of 1920 bytes, already whole words.
    const size_t kPictureBytes = 640 * 480 * 3;
    for (const JoinCase& c : cases)
    {
        SCOPED_TRACE(c.resized                 ? "320 x 240 resized to 640 x 480"
                     : c.videoSubtype == kNull ? "passed through"
                                               : "decoded");
        Readings readings;
        ReadEach(c, readings);
        ASSERT_FALSE(HasFatalFailure());
        if (c.videoSubtype != kNull)
        {
            EXPECT_EQ(SubtypeOf(readings.types[0].Get()), kRgb24);
            EXPECT_EQ(SubtypeOf(readings.types[1].Get()), kPcm);
            for (const Taken& reading : readings.taken)
            {
                for (const CopiedSample& picture : reading.streams[0])
                {
                    ASSERT_EQ(picture.data.size(), kPictureBytes);
                }
            }
        }
        ASSERT_EQ(readings.taken[0].streams[0].size(), RecordedFrames());

        Chain chain;
        BuildChain({readings.types[0].Get(), readings.types[1].Get()}, chain);
        ASSERT_FALSE(HasFatalFailure());
        TargetReader reader(chain.target.Get(), kCaptureWaitMs);
        std::vector<REFERENCE_TIME> offsets;
        WriteJoined(chain.source.Get(), readings, offsets);
        ASSERT_FALSE(HasFatalFailure());
        const Taken& joined = reader.Finish();
        EXPECT_EQ(joined.last, VEXORA_E_END_OF_STREAM);
        ExpectJoined(joined, readings, offsets, Kept::Delivered);
        CloseChain(chain);
    }
}

TEST_F(MultiStreamTest, FortyStreamTargetProbesARecordingAndReadsItsTypesBack)
{
    ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamTarget> target = NewTarget({}, 40);
    ASSERT_TRUE(convert && target);
    ASSERT_HRESULT_SUCCEEDED(PutSourceFile(convert.Get(), s_file->Path()));
    // No stream has a type yet: the target takes nothing and the graph still builds.
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());

    struct Case
    {
        const wchar_t* videoSubtype;
        const wchar_t* audioSubtype;
        const wchar_t* videoRead;
        const wchar_t* audioRead;
        WORD formatTag;
    };
    const Case cases[] = {
        {kNull, kNull, kKscr, kImaAdpcm, WAVE_FORMAT_IMA_ADPCM},
        {kRgb24, kPcm, kRgb24, kPcm, WAVE_FORMAT_PCM},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.videoSubtype == kNull ? "passed through" : "decoded");
        ASSERT_HRESULT_SUCCEEDED(target->put_StreamCount(40));
        ASSERT_HRESULT_SUCCEEDED(target->put_MediaType(0, TypeOf(kVideo, c.videoSubtype).Get()));
        ASSERT_HRESULT_SUCCEEDED(target->put_MediaType(1, TypeOf(kAudio, c.audioSubtype).Get()));
        ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
        // Connected: the count holds.
        EXPECT_EQ(target->put_StreamCount(2), VFW_E_ALREADY_CONNECTED);
        ComPtr<IVexoraMediaType> video;
        ComPtr<IVexoraMediaType> audio;
        ComPtr<IVexoraMediaType> untyped;
        ASSERT_HRESULT_SUCCEEDED(target->get_MediaType(0, video.Receive()));
        ASSERT_HRESULT_SUCCEEDED(target->get_MediaType(1, audio.Receive()));
        ASSERT_HRESULT_SUCCEEDED(target->get_MediaType(39, untyped.Receive()));
        EXPECT_EQ(SubtypeOf(video.Get()), c.videoRead);
        const std::vector<BYTE> videoFormat = FormatOf(video.Get());
        ASSERT_GE(videoFormat.size(), sizeof(VIDEOINFOHEADER));
        const BITMAPINFOHEADER& header = reinterpret_cast<const VIDEOINFOHEADER*>(videoFormat.data())->bmiHeader;
        EXPECT_EQ(header.biWidth, 640);
        EXPECT_EQ(std::abs(header.biHeight), 480);
        const std::vector<BYTE> audioFormat = FormatOf(audio.Get());
        ASSERT_GE(audioFormat.size(), sizeof(WAVEFORMATEX) - 2);
        EXPECT_EQ(reinterpret_cast<const WAVEFORMATEX*>(audioFormat.data())->wFormatTag, c.formatTag);
        EXPECT_EQ(SubtypeOf(audio.Get()), c.audioRead);
        EXPECT_EQ(SubtypeOf(untyped.Get()), kNull);
        EXPECT_TRUE(FormatOf(untyped.Get()).empty());
        ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());
    }
    EXPECT_HRESULT_SUCCEEDED(target->put_StreamCount(2));
    EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
}

TEST_F(MultiStreamTest, FortyStreamProbeGivesTheStreamMaskAndTheTypesOfTheStreamsItFinds)
{
    struct Case
    {
        const char* name;
        const TempPath* file;
        long mask;
    };
    const Case cases[] = {
        {"recording", s_file, 3},
        {"narration", s_narration, 1},
        {"recording without sound", s_silent, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The join source's set-up: probe with 40 streams, then one stream per kind found, video
        // first.
        ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
        ComPtr<IVexoraMultiStreamTarget> target = NewTarget({}, 40);
        ASSERT_TRUE(convert && target);
        ASSERT_HRESULT_SUCCEEDED(PutSourceFile(convert.Get(), c.file->Path()));
        ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
        long mask = 0;
        ASSERT_HRESULT_SUCCEEDED(convert->get_StreamMask(&mask));
        EXPECT_EQ(mask, c.mask);
        ASSERT_HRESULT_SUCCEEDED(convert->ResetTarget());
        std::vector<std::pair<const wchar_t*, const wchar_t*>> kinds;
        if ((mask & VexoraConvertVideoStream) != 0)
        {
            kinds.push_back({kVideo, kRgb24});
        }
        if ((mask & VexoraConvertAudioStream) != 0)
        {
            kinds.push_back({kAudio, kPcm});
        }
        ASSERT_HRESULT_SUCCEEDED(target->put_StreamCount(static_cast<long>(kinds.size())));
        for (size_t i = 0; i < kinds.size(); i++)
        {
            ASSERT_HRESULT_SUCCEEDED(
                target->put_MediaType(static_cast<long>(i), TypeOf(kinds[i].first, kinds[i].second).Get()));
        }
        ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
        for (size_t i = 0; i < kinds.size(); i++)
        {
            ComPtr<IVexoraMediaType> type;
            ASSERT_HRESULT_SUCCEEDED(target->get_MediaType(static_cast<long>(i), type.Receive()));
            EXPECT_EQ(SubtypeOf(type.Get()), kinds[i].second);
            EXPECT_FALSE(FormatOf(type.Get()).empty());
        }
        EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
        EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
    }
}

TEST_F(MultiStreamTest, AFinishedStreamFailsAtOnceWithTheEndAndASlowOneAtItsTimeOut)
{
    struct Case
    {
        const char* name;
        size_t delivered;
        bool ended;
        long waitMs;
        HRESULT expected;
    };
    const Case cases[] = {
        {"stalled source", 0, false, 100, VEXORA_E_TIMEOUT},
        {"stalled after samples", 3, false, 100, VEXORA_E_TIMEOUT},
        {"exhausted source", 3, true, kForeverMs, VEXORA_E_END_OF_STREAM},
        {"source ended empty", 0, true, kForeverMs, VEXORA_E_END_OF_STREAM},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Chain chain;
        BuildChain({s_audio->type.Get()}, chain);
        ASSERT_FALSE(HasFatalFailure());
        for (size_t k = 0; k < c.delivered; k++)
        {
            ASSERT_HRESULT_SUCCEEDED(Deliver(chain.source.Get(), 0, s_audio->samples[k]));
        }
        if (c.ended)
        {
            ASSERT_HRESULT_SUCCEEDED(chain.source->EndStream(0, kEndMs));
        }
        // Everything delivered arrives; then the wait ends as the stream stands, every time.
        for (size_t k = 0; k < c.delivered; k++)
        {
            long stream = -1;
            ASSERT_HRESULT_SUCCEEDED(chain.target->WaitForSample(kCaptureWaitMs, &stream));
            EXPECT_EQ(stream, 0);
            ComPtr<IVexoraSample> sample;
            ASSERT_HRESULT_SUCCEEDED(chain.target->TakeSample(0, 0, sample.Receive()));
            EXPECT_TRUE(CopyOfSample(sample.Get()) == s_audio->samples[k]) << k;
        }
        for (int again = 0; again < 2; again++)
        {
            long stream = 7;
            EXPECT_EQ(chain.target->WaitForSample(c.waitMs, &stream), c.expected);
            EXPECT_EQ(stream, -1);
            ComPtr<IVexoraSample> sample;
            EXPECT_EQ(chain.target->TakeSample(0, c.waitMs, sample.Receive()), c.expected);
            EXPECT_EQ(sample.Get(), nullptr);
        }
        CloseChain(chain);
    }
}

TEST_F(MultiStreamTest, DeliveryIntoAStalledWriterFailsAtItsTimeOutAndAStopEndsTheStream)
{
    // Nobody reads the target: its queue, the pins' buffers and the source's queue fill up.
    Chain chain;
    BuildChain({s_video->type.Get()}, chain);
    ASSERT_FALSE(HasFatalFailure());
    HRESULT hr = S_OK;
    size_t delivered = 0;
    while (delivered < 64 && SUCCEEDED(hr = Deliver(chain.source.Get(), 0, s_video->samples[0])))
    {
        delivered++;
    }
    EXPECT_EQ(hr, VEXORA_E_TIMEOUT) << delivered << " delivered";
    EXPECT_EQ(chain.source->EndStream(0, 200), VEXORA_E_TIMEOUT);
    ASSERT_HRESULT_SUCCEEDED(chain.convert->Stop());
    EXPECT_EQ(chain.source->Deliver(0, NULL, kDeliverMs), E_POINTER);
    EXPECT_EQ(Deliver(chain.source.Get(), 0, s_video->samples[0]), VFW_E_WRONG_STATE);
    EXPECT_EQ(chain.source->EndStream(0, kEndMs), VFW_E_WRONG_STATE);
    long stream = -1;
    EXPECT_EQ(chain.target->WaitForSample(kForeverMs, &stream), VFW_E_WRONG_STATE);
    CloseChain(chain);
}

TEST_F(MultiStreamTest, TruncatedRecordingConvertsUpToItsLastWholeChunkAndADamagedOneFailsTheSourcePut)
{
    // The recording's chunks with data, by stream, in file order.
    std::vector<ParsedChunkRef> chunks[2];
    for (size_t s = 0; s < 2; s++)
    {
        for (const ParsedChunkRef& chunk : s_parsed->streams[s].indexed)
        {
            if (chunk.size > 0)
            {
                chunks[s].push_back(chunk);
            }
        }
    }
    ASSERT_GE(chunks[0].size(), 8u);
    const ParsedChunkRef& middle = chunks[0][chunks[0].size() / 2];
    uint64_t lastEnd = 0;
    for (const std::vector<ParsedChunkRef>& stream : chunks)
    {
        for (const ParsedChunkRef& chunk : stream)
        {
            lastEnd = std::max<uint64_t>(lastEnd, chunk.dataOffset + chunk.size + (chunk.size & 1u));
        }
    }
    struct Case
    {
        const char* name;
        uint64_t cut;
    };
    const Case cases[] = {
        {"inside a chunk's header", middle.dataOffset - 4},
        {"inside a chunk", middle.dataOffset + middle.size / 2},
        {"before the index", lastEnd},
    };
    ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ASSERT_TRUE(convert);
    // Reads the file through a two-stream target, as the join source does.
    const auto convertAll = [&](const std::wstring& path, Taken& taken) -> HRESULT {
        ComPtr<IVexoraMultiStreamTarget> target = NewTarget({{kVideo, kNull}, {kAudio, kNull}});
        HRESULT hr = PutSourceFile(convert.Get(), path);
        if (FAILED(hr))
        {
            return hr;
        }
        EXPECT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
        EXPECT_HRESULT_SUCCEEDED(convert->Start());
        taken = TakeAll(target.Get(), kCaptureWaitMs);
        EXPECT_EQ(taken.last, VEXORA_E_END_OF_STREAM);
        EXPECT_HRESULT_SUCCEEDED(convert->Stop());
        EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
        EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
        return S_OK;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempPath cut(L"multistream-cut.avi");
        {
            std::vector<uint8_t> bytes(s_parsed->bytes.begin(), s_parsed->bytes.begin() + static_cast<size_t>(c.cut));
            HANDLE file = CreateFileW(cut.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            DWORD written = 0;
            EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL));
            CloseHandle(file);
        }
        Taken taken;
        ASSERT_HRESULT_SUCCEEDED(convertAll(cut.Path(), taken));
        for (size_t s = 0; s < 2; s++)
        {
            size_t whole = 0;
            for (const ParsedChunkRef& chunk : chunks[s])
            {
                whole += chunk.dataOffset + chunk.size <= c.cut ? 1 : 0;
            }
            const std::vector<CopiedSample>& read = s == 0 ? s_video->samples : s_audio->samples;
            ASSERT_EQ(taken.streams[s].size(), whole) << "stream " << s;
            for (size_t k = 0; k < whole; k++)
            {
                EXPECT_EQ(taken.streams[s][k].data, read[k].data) << s << ":" << k;
            }
        }
    }

    // A header damaged beyond reading fails the put and leaves no source; the next file converts.
    TempPath damaged(L"multistream-damaged.avi");
    {
        std::vector<uint8_t> bytes = s_parsed->bytes;
        std::fill(bytes.begin() + 12, bytes.begin() + static_cast<ptrdiff_t>(chunks[0][0].dataOffset) - 8, 0xA5);
        HANDLE file = CreateFileW(damaged.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL));
        CloseHandle(file);
    }
    Taken taken;
    EXPECT_HRESULT_FAILED(convertAll(damaged.Path(), taken));
    BSTR source = NULL;
    ASSERT_HRESULT_SUCCEEDED(convert->get_SourceFile(&source));
    EXPECT_EQ(ToBstrText(source), L"");
    EXPECT_EQ(convert->Start(), VFW_E_WRONG_STATE);
    ASSERT_HRESULT_SUCCEEDED(convertAll(s_file->Path(), taken));
    EXPECT_EQ(taken.streams[0].size(), RecordedFrames());
}

TEST_F(MultiStreamTest, SpeechNarrationKeepsOneCodedFramePerSampleAndDecodesFrameForFrame)
{
    // The merge's read of the narration: the coded frames as they are, each one whole.
    const ReadStream coded = ReadThroughSampleTarget(s_narration->Path(), kAudio);
    ASSERT_TRUE(coded.type);
    const std::vector<BYTE> format = FormatOf(coded.type.Get());
    ASSERT_EQ(format.size(), kKqelFormatBytes);
    EXPECT_EQ(reinterpret_cast<const WAVEFORMATEX*>(format.data())->wFormatTag, kKqelFormatTag);
    ASSERT_GE(coded.samples.size(), 4u);
    for (size_t k = 0; k < coded.samples.size(); k++)
    {
        const std::vector<BYTE>& frame = coded.samples[k].data;
        ASSERT_GE(frame.size(), kKqelHeaderBytes) << k;
        EXPECT_EQ(frame[0], 0xFF) << k;
        EXPECT_EQ(frame[1], 0xF1) << k;
        EXPECT_EQ(static_cast<size_t>(frame[6] << 8 | frame[7]), frame.size()) << k;
    }

    // Decoded: the speech decoder takes every frame and gives one block of sound for each.
    ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamTarget> target = NewTarget({{kAudio, kPcm}});
    ASSERT_TRUE(convert && target);
    ASSERT_HRESULT_SUCCEEDED(PutSourceFile(convert.Get(), s_narration->Path()));
    ASSERT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    ASSERT_HRESULT_SUCCEEDED(convert->Start());
    const Taken decoded = TakeAll(target.Get(), kCaptureWaitMs);
    EXPECT_EQ(decoded.last, VEXORA_E_END_OF_STREAM);
    EXPECT_EQ(decoded.streams[0].size(), coded.samples.size());
    for (const CopiedSample& block : decoded.streams[0])
    {
        EXPECT_FALSE(block.data.empty());
    }
    EXPECT_HRESULT_SUCCEEDED(convert->Stop());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());

    // Merged after the recording's picture, the frames stay whole with their format block.
    Chain chain;
    BuildChain({s_video->type.Get(), coded.type.Get()}, chain);
    ASSERT_FALSE(HasFatalFailure());
    TargetReader reader(chain.target.Get(), kCaptureWaitMs);
    for (const CopiedSample& sample : s_video->samples)
    {
        ASSERT_HRESULT_SUCCEEDED(Deliver(chain.source.Get(), 0, sample));
    }
    ASSERT_HRESULT_SUCCEEDED(chain.source->EndStream(0, kEndMs));
    for (const CopiedSample& sample : coded.samples)
    {
        ASSERT_HRESULT_SUCCEEDED(Deliver(chain.source.Get(), 1, sample));
    }
    ASSERT_HRESULT_SUCCEEDED(chain.source->EndStream(1, kEndMs));
    const Taken& merged = reader.Finish();
    EXPECT_TRUE(merged.streams[1] == coded.samples);
    ComPtr<IVexoraMediaType> written;
    ASSERT_HRESULT_SUCCEEDED(chain.target->get_MediaType(1, written.Receive()));
    EXPECT_EQ(FormatOf(written.Get()), format);
    CloseChain(chain);
}

// Waits until a convert control writing its target file has seen every stream end, then
// closes it as the merge does: stop while still running, reset the source and the target.
void FinishFile(IVexoraConvert* convert)
{
    long state = 2;
    EXPECT_TRUE(WaitUntil([&] { return SUCCEEDED(convert->get_State(&state)) && state != 2; }, kCaptureWaitMs, true));
    if (state == 2)
    {
        EXPECT_HRESULT_SUCCEEDED(convert->Stop());
    }
    EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
}

// A convert control writing `path` (AVI) from a multi-stream source of the types.
ComPtr<IVexoraConvert> StartFileFrom(IVexoraMultiStreamSource* source, const std::vector<IVexoraMediaType*>& types,
                                     const std::wstring& path, const wchar_t* videoCompressor)
{
    ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    if (!convert)
    {
        return convert;
    }
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFormat(VexoraTargetAvi));
    EXPECT_HRESULT_SUCCEEDED(source->put_StreamCount(static_cast<long>(types.size())));
    for (size_t i = 0; i < types.size(); i++)
    {
        EXPECT_HRESULT_SUCCEEDED(source->put_MediaType(static_cast<long>(i), types[i]));
    }
    if (*videoCompressor != L'\0')
    {
        ComPtr<IVexoraProcessorList> list;
        EXPECT_HRESULT_SUCCEEDED(convert->get_VideoCompressors(list.Receive()));
        BSTR name = SysAllocString(videoCompressor);
        long index = -1;
        EXPECT_HRESULT_SUCCEEDED(list->Refresh());
        EXPECT_HRESULT_SUCCEEDED(list->Find(name, &index));
        SysFreeString(name);
        EXPECT_HRESULT_SUCCEEDED(list->Select(index));
    }
    EXPECT_HRESULT_SUCCEEDED(convert->put_SourceObject(source));
    BSTR target = SysAllocString(path.c_str());
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetFile(target));
    SysFreeString(target);
    EXPECT_HRESULT_SUCCEEDED(convert->Start());
    return convert;
}

// Reads a file back through a convert control and a two-stream target, one stream whole before
// the other: neither waits on the other.
Taken ReadBackStreamByStream(const std::wstring& path)
{
    Taken taken;
    taken.streams.resize(2);
    ComPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    ComPtr<IVexoraMultiStreamTarget> target = NewTarget({{kVideo, kNull}, {kAudio, kNull}});
    if (!convert || !target)
    {
        return taken;
    }
    EXPECT_HRESULT_SUCCEEDED(PutSourceFile(convert.Get(), path));
    EXPECT_HRESULT_SUCCEEDED(convert->put_TargetObject(target.Get()));
    EXPECT_HRESULT_SUCCEEDED(convert->Start());
    for (long s = 0; s < 2; s++)
    {
        ComPtr<IVexoraSample> sample;
        while ((taken.last = target->TakeSample(s, kNextSampleMs, sample.Receive())) == S_OK)
        {
            taken.streams[s].push_back(CopyOfSample(sample.Get()));
        }
        EXPECT_EQ(taken.last, VEXORA_E_END_OF_STREAM) << "stream " << s;
    }
    EXPECT_HRESULT_SUCCEEDED(convert->Stop());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
    EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
    return taken;
}

std::vector<BYTE> ChunkBytes(const ParsedAvi& avi, const ParsedChunkRef& chunk)
{
    const auto first = avi.bytes.begin() + static_cast<ptrdiff_t>(chunk.dataOffset);
    return std::vector<BYTE>(first, first + chunk.size);
}

TEST_F(MultiStreamTest, MergeWritesTheRecordingsFramesAndTheNarrationIntoOneAviReadBackStreamByStream)
{
    const ReadStream narration = ReadThroughSampleTarget(s_narration->Path(), kAudio);
    ASSERT_TRUE(narration.type);
    TempPath merged(L"multistream-merged.avi");
    {
        ComPtr<IVexoraMultiStreamSource> source =
            CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
        ASSERT_TRUE(source);
        ComPtr<IVexoraConvert> convert =
            StartFileFrom(source.Get(), {s_video->type.Get(), narration.type.Get()}, merged.Path(), L"");
        ASSERT_TRUE(convert);
        ASSERT_FALSE(HasFatalFailure());
        // Every video sample first, then every sound sample: the writer never waits for the other.
        for (const CopiedSample& sample : s_video->samples)
        {
            ASSERT_HRESULT_SUCCEEDED(Deliver(source.Get(), 0, sample));
        }
        ASSERT_HRESULT_SUCCEEDED(source->EndStream(0, kEndMs));
        for (const CopiedSample& sample : narration.samples)
        {
            ASSERT_HRESULT_SUCCEEDED(Deliver(source.Get(), 1, sample));
        }
        ASSERT_HRESULT_SUCCEEDED(source->EndStream(1, kEndMs));
        FinishFile(convert.Get());
    }

    // The recording's frames unchanged, the narration's frames whole with their format block.
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(merged.Path(), avi));
    EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
    ASSERT_EQ(avi.streams.size(), 2u);
    std::vector<ParsedChunkRef> frames;
    for (const ParsedChunkRef& chunk : avi.streams[0].indexed)
    {
        if (chunk.size > 0)
        {
            frames.push_back(chunk);
        }
    }
    ASSERT_EQ(frames.size(), s_video->samples.size());
    for (size_t k = 0; k < frames.size(); k++)
    {
        EXPECT_EQ(ChunkBytes(avi, frames[k]), s_video->samples[k].data) << k;
    }
    std::vector<TestSample> pictures;
    ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
    EXPECT_EQ(pictures.size(), frames.size());
    EXPECT_EQ(avi.streams[1].format, FormatOf(narration.type.Get()));
    ASSERT_EQ(avi.streams[1].indexed.size(), narration.samples.size());
    for (size_t k = 0; k < narration.samples.size(); k++)
    {
        EXPECT_EQ(ChunkBytes(avi, avi.streams[1].indexed[k]), narration.samples[k].data) << k;
    }

    // Read back stream by stream: the frames at their times, the narration frame for frame.
    const Taken back = ReadBackStreamByStream(merged.Path());
    ASSERT_EQ(back.streams[0].size(), s_video->samples.size());
    for (size_t k = 0; k < back.streams[0].size(); k++)
    {
        EXPECT_EQ(back.streams[0][k].start, s_video->samples[k].start) << k;
    }
    EXPECT_EQ(back.streams[1].size(), narration.samples.size());
}

TEST_F(MultiStreamTest, JoinWritesBothReadingsIntoOneAviWhoseFramesAllDecodeAndRunOn)
{
    const JoinCase cases[] = {
        {kRgb24, kPcm, kKscrEncoderMoniker, false},
        {kNull, kNull, L"", false},
        {kRgb24, kPcm, kKscrEncoderMoniker, true},
    };
    for (const JoinCase& c : cases)
    {
        SCOPED_TRACE(c.resized                 ? "320 x 240 resized to 640 x 480"
                     : c.videoSubtype == kNull ? "passed through"
                                               : "decoded and encoded again");
        Readings readings;
        ReadEach(c, readings);
        ASSERT_FALSE(HasFatalFailure());
        TempPath joinedFile(L"multistream-joined.avi");
        std::vector<REFERENCE_TIME> offsets;
        {
            ComPtr<IVexoraMultiStreamSource> source = CreateToolkitObject<IVexoraMultiStreamSource>(
                CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
            ASSERT_TRUE(source);
            ComPtr<IVexoraConvert> convert = StartFileFrom(
                source.Get(), {readings.types[0].Get(), readings.types[1].Get()}, joinedFile.Path(), c.compressor);
            ASSERT_TRUE(convert);
            ASSERT_FALSE(HasFatalFailure());
            WriteJoined(source.Get(), readings, offsets);
            ASSERT_FALSE(HasFatalFailure());
            FinishFile(convert.Get());
        }
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(joinedFile.Path(), avi));
        EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
        std::vector<TestSample> pictures;
        ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
        EXPECT_EQ(pictures.size(), readings.taken[0].streams[0].size() + readings.taken[1].streams[0].size());
        EXPECT_EQ(avi.width, 640u);
        EXPECT_EQ(avi.height, 480u);
        const Taken back = ReadBackStreamByStream(joinedFile.Path());
        ExpectJoined(back, readings, offsets, c.videoSubtype == kNull ? Kept::InAvi : Kept::InAviCompressedAgain);
    }
}

TEST_F(MultiStreamTest, StopWhileTheSourceStillDeliversLeavesAnAviOfWhatWasWritten)
{
    // The picture's end is waited for (it returns once every frame went to the writer); the
    // sound never ends, so the run is still going when it is stopped.
    struct Case
    {
        const char* name;
        size_t frames;
        size_t sounds;
    };
    const Case cases[] = {
        {"half the picture, no sound yet", s_video->samples.size() / 2, 0},
        {"the whole picture, half the sound", s_video->samples.size(), s_audio->samples.size() / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.frames, 4u);
        TempPath stopped(L"multistream-stopped.avi");
        {
            ComPtr<IVexoraMultiStreamSource> source = CreateToolkitObject<IVexoraMultiStreamSource>(
                CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
            ASSERT_TRUE(source);
            ComPtr<IVexoraConvert> convert =
                StartFileFrom(source.Get(), {s_video->type.Get(), s_audio->type.Get()}, stopped.Path(), L"");
            ASSERT_TRUE(convert);
            ASSERT_FALSE(HasFatalFailure());
            for (size_t k = 0; k < c.frames; k++)
            {
                ASSERT_HRESULT_SUCCEEDED(Deliver(source.Get(), 0, s_video->samples[k]));
            }
            ASSERT_HRESULT_SUCCEEDED(source->EndStream(0, kEndMs));
            for (size_t k = 0; k < c.sounds; k++)
            {
                ASSERT_HRESULT_SUCCEEDED(Deliver(source.Get(), 1, s_audio->samples[k]));
            }
            long state = 0;
            ASSERT_HRESULT_SUCCEEDED(convert->get_State(&state));
            EXPECT_EQ(state, 2);
            EXPECT_HRESULT_SUCCEEDED(convert->Stop());
            ASSERT_HRESULT_SUCCEEDED(convert->get_State(&state));
            EXPECT_NE(state, 2);
            EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
            EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
        }

        // Header and index whole: every frame delivered, the sound cut after some of what was
        // delivered, each chunk as it came.
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(stopped.Path(), avi));
        EXPECT_TRUE(avi.faults.empty()) << avi.faults.front();
        ASSERT_EQ(avi.streams.size(), 2u);
        std::vector<ParsedChunkRef> frames;
        for (const ParsedChunkRef& chunk : avi.streams[0].indexed)
        {
            if (chunk.size > 0)
            {
                frames.push_back(chunk);
            }
        }
        ASSERT_EQ(frames.size(), c.frames);
        for (size_t k = 0; k < frames.size(); k++)
        {
            EXPECT_EQ(ChunkBytes(avi, frames[k]), s_video->samples[k].data) << k;
        }
        const std::vector<ParsedChunkRef>& sounds = avi.streams[1].indexed;
        ASSERT_LE(sounds.size(), c.sounds);
        for (size_t k = 0; k < sounds.size(); k++)
        {
            EXPECT_EQ(ChunkBytes(avi, sounds[k]), s_audio->samples[k].data) << k;
        }
        std::vector<TestSample> pictures;
        ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
        EXPECT_EQ(pictures.size(), c.frames);

        // The toolkit's own reader opens it and gives back the same.
        const Taken back = ReadBackStreamByStream(stopped.Path());
        ASSERT_EQ(back.streams[0].size(), c.frames);
        for (size_t k = 0; k < c.frames; k++)
        {
            EXPECT_EQ(back.streams[0][k].data, s_video->samples[k].data) << k;
        }
        EXPECT_EQ(back.streams[1].size(), sounds.size());
    }
}

TEST_F(MultiStreamTest, FullDiskIsAnsweredByTheNextDeliveryOrEndAndTheControlConvertsAgain)
{
    const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    const std::wstring smallDisk = SmallDiskFolder();
    struct Case
    {
        const char* name;
        // The folder written to; the file's room is capped where the value is set.
        std::wstring folder;
        const wchar_t* roomBytes;
    };
    const Case cases[] = {
        {"room of the file used up", std::wstring(), L"20000"},
        {"small file system filled", smallDisk, NULL},
    };
    ComPtr<IVexoraConvert> convert;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.roomBytes == NULL && c.folder.empty())
        {
            std::printf("skipped: KOVA_SMALL_DISK is not set, the session could not mount a small file system\n");
            continue;
        }
        TempPath local(L"multistream-full.avi");
        const std::wstring path = c.folder.empty() ? local.Path() : c.folder + L"\\multistream-full.avi";
        {
            ScopedEnvironment room(L"VEXORA_FILE_ROOM_BYTES", c.roomBytes);
            std::unique_ptr<DiskFiller> filler(c.folder.empty() ? NULL : new DiskFiller(c.folder, 16 * 1024));
            ComPtr<IVexoraMultiStreamSource> source = CreateToolkitObject<IVexoraMultiStreamSource>(
                CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
            ASSERT_TRUE(source);
            convert = StartFileFrom(source.Get(), {s_video->type.Get()}, path, L"");
            ASSERT_TRUE(convert);
            ASSERT_FALSE(HasFatalFailure());
            // The recording's frames delivered again and again, each round after the last, until
            // the writer's failure comes back; past the writer's buffer (a megabyte) a delivery
            // answers it, never a time-out.
            const size_t rounds = 1 + kDeliveredAtMost / std::max<size_t>(RecordingBytes(), 1);
            HRESULT hr = S_OK;
            for (size_t k = 0; SUCCEEDED(hr) && k < rounds * s_video->samples.size(); k++)
            {
                CopiedSample sample = s_video->samples[k % s_video->samples.size()];
                const REFERENCE_TIME round = static_cast<REFERENCE_TIME>(k / s_video->samples.size());
                sample.start += round * s_video->samples.back().stop;
                sample.stop += round * s_video->samples.back().stop;
                hr = Deliver(source.Get(), 0, sample);
            }
            EXPECT_EQ(hr, kDiskFull);
            EXPECT_EQ(source->EndStream(0, kEndMs), kDiskFull);
            long state = 2;
            EXPECT_TRUE(
                WaitUntil([&] { return SUCCEEDED(convert->get_State(&state)) && state != 2; }, kCaptureWaitMs, true));
            convert->Stop();
            EXPECT_HRESULT_SUCCEEDED(convert->ResetSource());
            EXPECT_HRESULT_SUCCEEDED(convert->ResetTarget());
        }
        DeleteFileW(path.c_str());

        // The same control converts again into another folder.
        TempPath again(L"multistream-after-full.avi");
        ComPtr<IVexoraMultiStreamSource> source =
            CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
        ASSERT_TRUE(source);
        ASSERT_HRESULT_SUCCEEDED(source->put_StreamCount(1));
        ASSERT_HRESULT_SUCCEEDED(source->put_MediaType(0, s_video->type.Get()));
        ASSERT_HRESULT_SUCCEEDED(convert->put_SourceObject(source.Get()));
        BSTR target = SysAllocString(again.Path().c_str());
        ASSERT_HRESULT_SUCCEEDED(convert->put_TargetFile(target));
        SysFreeString(target);
        ASSERT_HRESULT_SUCCEEDED(convert->Start());
        for (const CopiedSample& sample : s_video->samples)
        {
            ASSERT_HRESULT_SUCCEEDED(Deliver(source.Get(), 0, sample));
        }
        ASSERT_HRESULT_SUCCEEDED(source->EndStream(0, kEndMs));
        FinishFile(convert.Get());
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(again.Path(), avi));
        std::vector<TestSample> pictures;
        ASSERT_HRESULT_SUCCEEDED(DecodeKscrStream(avi, pictures));
        EXPECT_EQ(pictures.size(), s_video->samples.size());
        convert.Reset();
    }
}

TEST_F(MultiStreamTest, SampleDataTakesTheBytesItsLengthNames)
{
    ComPtr<IVexoraMultiStreamSource> source =
        CreateToolkitObject<IVexoraMultiStreamSource>(CLSID_VexoraMultiStreamSource, IID_IVexoraMultiStreamSource);
    ASSERT_TRUE(source);
    ASSERT_HRESULT_SUCCEEDED(source->put_StreamCount(1));
    ComPtr<IVexoraSample> buffer;
    ASSERT_HRESULT_SUCCEEDED(source->GetBuffer(0, kDeliverMs, buffer.Receive()));
    EXPECT_EQ(source->GetBuffer(1, kDeliverMs, buffer.Receive()), E_INVALIDARG);
    ASSERT_HRESULT_SUCCEEDED(source->GetBuffer(0, kDeliverMs, buffer.Receive()));
    long length = -1;
    ASSERT_HRESULT_SUCCEEDED(buffer->get_ActualLength(&length));
    EXPECT_EQ(length, 0);
    long t[4] = {};
    EXPECT_EQ(buffer->GetTime(&t[0], &t[1], &t[2], &t[3]), VFW_E_SAMPLE_TIME_NOT_SET);

    const std::vector<BYTE> bytes = {1, 2, 3, 4, 5, 6};
    VARIANT words;
    VariantInit(&words);
    words.vt = VT_ARRAY | VT_I4;
    words.parray = SafeArrayCreateVector(VT_I4, 0, 6);
    struct Case
    {
        long length;
        bool wrongType;
        HRESULT expected;
        long kept;
    };
    const Case cases[] = {
        {4, false, S_OK, 4},         {6, false, S_OK, 6},          {0, false, S_OK, 0},
        {7, false, E_INVALIDARG, 0}, {-1, false, E_INVALIDARG, 0}, {2, true, E_INVALIDARG, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.length << (c.wrongType ? " of words" : " of bytes"));
        ASSERT_HRESULT_SUCCEEDED(source->GetBuffer(0, kDeliverMs, buffer.Receive()));
        VARIANT data = ByteArray(bytes);
        EXPECT_EQ(buffer->SetData(c.length, c.wrongType ? words : data), c.expected);
        VariantClear(&data);
        const CopiedSample copy = CopyOfSample(buffer.Get());
        EXPECT_EQ(copy.data, std::vector<BYTE>(bytes.begin(), bytes.begin() + c.kept));
    }
    VariantClear(&words);
}

} // namespace
