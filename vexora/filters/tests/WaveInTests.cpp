// The waveIn capture source recording the monitor of the session's null sink while a tone
// plays into the sink, alone and through the ACM compressor into a WAV file.
#include <gtest/gtest.h>

#include <algorithm>

#include "AviTestPlans.h"
#include "CAcmCompressor.h"
#include "CStreamCounter.h"
#include "ComApartment.h"
#include "CTestGraph.h"
#include "CWaveInSource.h"
#include "CWavWriter.h"
#include "RecordingSinks.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "ToneTools.h"
#include "WaitUntil.h"
#include "WaveInDevices.h"

namespace {

const DWORD kRate = 22050;
// How long a test waits at most for recorded sound: the sound server starts capturing 0.2 to 2 s
// after the device opens, later on a loaded machine; a test waits for the sound it measures.
const DWORD kSoundWaitMs = 20000;

// Inside the test session (a test run sets KOVA_UNATTENDED) the null sink's monitor is always
// there; a program run by hand elsewhere may have no such device.
bool InTestSession()
{
    return GetEnvironmentVariableW(L"KOVA_UNATTENDED", NULL, 0) != 0;
}

// The capture device that hears what the null sink plays.
bool FindMonitor(UINT* id)
{
    for (const WaveInDevice& d : EnumerateWaveInDevices())
    {
        printf("[ measured ] waveIn device %u: %ls\n", d.id, d.name.c_str());
        if (d.name.find(L"Monitor") != std::wstring::npos)
        {
            *id = d.id;
            return true;
        }
    }
    return false;
}

std::vector<int16_t> Joined(const std::vector<TestSample>& samples)
{
    std::vector<int16_t> pcm;
    for (const TestSample& s : samples)
    {
        const int16_t* p = reinterpret_cast<const int16_t*>(s.data.data());
        pcm.insert(pcm.end(), p, p + s.data.size() / 2);
    }
    return pcm;
}

// A whole sample (100 ms) every 5 ms of which reaches a quarter of the tone's amplitude: no
// drop-out inside it.
bool HoldsAWholeTone(const TestSample& sample)
{
    return sample.data.size() == 4410 && HoldsToneWithoutGap(Joined({sample}), kRate, 3000);
}

LONGLONG PerformanceNow()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

// Sound cannot be delivered before it was recorded: a padded stream, which counts its time from
// the run's start, has no sample that ends after the moment the sink received it, counted from
// before the run's start. A stream ahead of the clock puts its sound after where it was recorded
// and runs past its end.
void ExpectNoSampleAheadOfTheClock(const std::vector<TestSample>& samples, LONGLONG beforeRun)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const REFERENCE_TIME received = (samples[i].received - beforeRun) * 10000000 / frequency.QuadPart;
        EXPECT_LE(samples[i].stop, received) << "sample " << i << " of " << samples.size() << " ends "
                                             << (samples[i].stop - received) / 10 << " us ahead of the clock";
    }
}

// Seconds of 16-bit mono sound at kRate the sink has received.
double ReceivedSeconds(CTestRecordingSink& sink)
{
    size_t bytes = 0;
    for (const TestSample& s : sink.Samples())
    {
        bytes += s.data.size();
    }
    return static_cast<double>(bytes) / 2 / kRate;
}

class WaveInSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!FindMonitor(&m_monitor))
        {
            if (InTestSession())
            {
                FAIL() << "no monitor capture device: the test session's sound server has a null sink";
            }
            GTEST_SKIP() << "no monitor capture device outside the test session";
        }
        ASSERT_HRESULT_SUCCEEDED(CreateFilter(CWaveInSource::CreateInstance, m_source));
        m_waveIn = static_cast<CWaveInSource*>(
            static_cast<CSource*>(static_cast<CBaseFilter*>(static_cast<IBaseFilter*>(m_source.Get()))));
        ASSERT_HRESULT_SUCCEEDED(m_waveIn->SetDevice(m_monitor));
        ASSERT_HRESULT_SUCCEEDED(FindPin(m_source.Get(), PINDIR_OUTPUT, 0, m_pin));
    }

    // The source connected straight to a recording sink in the graph; the sink lives while `held`
    // does. Null, with the failure, when the sink cannot be made or connected.
    CTestRecordingSink* ConnectRecordingSink(CTestGraph& graph, ComPtr<IBaseFilter>& held)
    {
        CTestRecordingSink* sink = CreateHeldRecordingSink(held);
        if (sink == nullptr)
        {
            ADD_FAILURE() << "no recording sink";
            return nullptr;
        }
        graph.Add(m_source.Get(), L"capture");
        graph.Add(sink->Filter(), L"sink");
        const HRESULT hr = graph.ConnectDirect(m_source.Get(), sink->Filter());
        if (FAILED(hr))
        {
            ADD_FAILURE() << "the source did not connect to the sink: 0x" << std::hex << hr;
            return nullptr;
        }
        return sink;
    }

    ComApartment m_com;
    UINT m_monitor = 0;
    ComPtr<IBaseFilter> m_source;
    CWaveInSource* m_waveIn = nullptr;
    ComPtr<IPin> m_pin;
};

TEST_F(WaveInSource, IsACapturePinWithPcmFormats)
{
    ComPtr<IKsPropertySet> props;
    ASSERT_HRESULT_SUCCEEDED(m_pin.As(IID_IKsPropertySet, props));
    GUID category = GUID_NULL;
    DWORD returned = 0;
    ASSERT_HRESULT_SUCCEEDED(
        props->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, NULL, 0, &category, sizeof(category), &returned));
    EXPECT_TRUE(IsEqualGUID(category, PIN_CATEGORY_CAPTURE));
    ComPtr<IAMStreamConfig> config;
    ASSERT_HRESULT_SUCCEEDED(m_pin.As(IID_IAMStreamConfig, config));
    int count = 0;
    int size = 0;
    ASSERT_HRESULT_SUCCEEDED(config->GetNumberOfCapabilities(&count, &size));
    EXPECT_EQ(count, 16);
    EXPECT_EQ(size, static_cast<int>(sizeof(AUDIO_STREAM_CONFIG_CAPS)));
    AM_MEDIA_TYPE* pmt = NULL;
    AUDIO_STREAM_CONFIG_CAPS caps;
    ASSERT_HRESULT_SUCCEEDED(config->GetStreamCaps(13, &pmt, reinterpret_cast<BYTE*>(&caps)));
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(pmt->pbFormat);
    EXPECT_EQ(wfx->nSamplesPerSec, 44100u);
    EXPECT_EQ(wfx->nChannels, 2);
    EXPECT_EQ(caps.MaximumSampleFrequency, 44100u);
    ASSERT_HRESULT_SUCCEEDED(config->SetFormat(pmt));
    DeleteMediaType(pmt);
    ASSERT_HRESULT_SUCCEEDED(config->GetFormat(&pmt));
    EXPECT_EQ(reinterpret_cast<const WAVEFORMATEX*>(pmt->pbFormat)->nAvgBytesPerSec, 44100u * 4);
    DeleteMediaType(pmt);
    CMediaType video;
    MakeVideoType(&video, MEDIASUBTYPE_RGB24, 24, BI_RGB, 8, 8, 400000);
    EXPECT_EQ(config->SetFormat(&video), VFW_E_INVALIDMEDIATYPE);
}

TEST_F(WaveInSource, RecordsTheToneWithTimesFromTheSampleCount)
{
    CTestGraph graph;
    ComPtr<IBaseFilter> held;
    CTestRecordingSink* sink = ConnectRecordingSink(graph, held);
    ASSERT_NE(sink, nullptr);
    const TonePlayer tone(MakeTone(440, 12000, kRate, 20 * kRate), kRate);
    ASSERT_TRUE(tone.Playing());
    ComPtr<IMediaControl> control;
    ASSERT_HRESULT_SUCCEEDED(
        graph.Graph()->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(control.Receive())));
    // Each run lasts until half a second of sound has come, however slowly the sound server
    // starts; the time the graph was running bounds what may arrive.
    DWORD runStart = GetTickCount();
    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    ASSERT_TRUE(WaitUntil([&] { return ReceivedSeconds(*sink) >= 0.5; }, kSoundWaitMs)) << "no sound came";
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    DWORD runningMs = GetTickCount() - runStart;
    // A pause of the graph pauses the recording for the half second it lasts; the times go on
    // without a gap.
    Sleep(500);
    const double beforeResume = ReceivedSeconds(*sink);
    runStart = GetTickCount();
    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    // The sound server that plays the tone into the sink drops out now and then under load: the
    // recording goes on until a whole sample (100 ms) holds the tone without a gap, to measure.
    const auto anyWholeTone = [&] {
        const std::vector<TestSample> samples = sink->Samples();
        return std::any_of(samples.begin(), samples.end(), HoldsAWholeTone);
    };
    ASSERT_TRUE(WaitUntil([&] { return ReceivedSeconds(*sink) >= beforeResume + 0.5 && anyWholeTone(); }, kSoundWaitMs))
        << "no sound came after the pause, or none held the tone for 100 ms without a gap";
    ASSERT_HRESULT_SUCCEEDED(graph.Stop());
    runningMs += GetTickCount() - runStart;

    const std::vector<TestSample> samples = sink->Samples();
    ASSERT_GE(samples.size(), 4u);
    REFERENCE_TIME expected = 0;
    size_t frames = 0;
    for (const TestSample& s : samples)
    {
        EXPECT_EQ(s.start, expected);
        EXPECT_LE(s.data.size(), 4410u);
        frames += s.data.size() / 2;
        expected = static_cast<REFERENCE_TIME>(frames) * 10000000 / kRate;
        EXPECT_EQ(s.stop, expected);
        EXPECT_TRUE(s.sync);
    }
    const double seconds = static_cast<double>(frames) / kRate;
    const double running = runningMs / 1000.0;
    // The platform's capture starts a while after each start of the device, so less than the
    // running time arrives, never more.
    printf("[ measured ] recorded %.3f s over %.3f s of running\n", seconds, running);
    EXPECT_GT(seconds, 0.6);
    EXPECT_LT(seconds, running + 0.2);
    const std::vector<int16_t> pcm = Joined(samples);
    // The pause cuts the tone, and the sound server that plays it into the sink drops out now and
    // then under load, and its resampling rings past the tone's level where a drop-out cuts the
    // wave; level and frequency are measured per whole sample (100 ms) that holds the tone without
    // a gap, the frequency from its median cycle, which drop-outs shorter than the gap test sees
    // leave alone, and each is the median over those samples.
    std::vector<double> peaks;
    std::vector<double> hz;
    for (const TestSample& s : samples)
    {
        if (HoldsAWholeTone(s))
        {
            const std::vector<int16_t> one = Joined({s});
            peaks.push_back(Peak(one));
            hz.push_back(MedianCycleHz(one, kRate));
        }
    }
    ASSERT_FALSE(hz.empty());
    std::sort(peaks.begin(), peaks.end());
    std::sort(hz.begin(), hz.end());
    printf("[ measured ] peak %.0f over the whole recording; median peak %.0f, median %.1f Hz over %zu whole samples\n",
           Peak(pcm), peaks[peaks.size() / 2], hz[hz.size() / 2], hz.size());
    EXPECT_NEAR(peaks[peaks.size() / 2], 12000, 1500);
    EXPECT_NEAR(hz[hz.size() / 2], 440.0, 10.0);
}

TEST_F(WaveInSource, CapturesThroughImaAdpcmIntoAWav)
{
    TempPath file(L"capture.wav");
    CTestGraph graph;
    ComPtr<IBaseFilter> compressor;
    ComPtr<IBaseFilter> counted;
    ComPtr<IBaseFilter> writer;
    ComPtr<IFileSinkFilter> target;
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAcmCompressor::CreateInstance, compressor));
    CStreamCounter* counter = CStreamCounter::Create(counted);
    ASSERT_NE(counter, nullptr);
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CWavWriter::CreateInstance, writer));
    ASSERT_HRESULT_SUCCEEDED(writer.As(IID_IFileSinkFilter, target));
    ASSERT_HRESULT_SUCCEEDED(target->SetFileName(file.Path().c_str(), NULL));
    graph.Add(m_source.Get(), L"capture");
    graph.Add(compressor.Get(), L"compressor");
    graph.Add(counter->Filter(), L"counter");
    graph.Add(writer.Get(), L"writer");
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(m_source.Get(), compressor.Get()));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(compressor.Get(), counter->Filter()));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(counter->Filter(), writer.Get()));
    const TonePlayer tone(MakeTone(440, 12000, kRate, 20 * kRate), kRate);
    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    // Eight coded blocks (0.37 s) handed to the writer, however late the capture starts.
    EXPECT_TRUE(WaitUntil([&] { return counter->Bytes() >= 512 * 8; }, kSoundWaitMs)) << "no sound came";
    ASSERT_HRESULT_SUCCEEDED(graph.Stop());
    // Whole 512-byte blocks behind a 60-byte header (RIFF, fmt of 20 bytes, fact, data).
    const long long size = file.Size();
    printf("[ measured ] IMA ADPCM capture file of %lld bytes\n", size);
    ASSERT_GT(size, 60 + 512 * 7);
    EXPECT_EQ((size - 60) % 512, 0);
}

// As a recording has it: the stream begins with silence for the time the sound server took to
// deliver the first sound, so what arrives covers the time the graph ran but for the sound still
// on its way at the stop. Graphs stopped at once, before any sound came, stop: the stop hands
// the device's buffer over while the graph stops the filter, and the silence is made without
// the filter's state lock that the stopping thread holds.
TEST_F(WaveInSource, APaddedStreamBeginsWithSilenceUntilTheFirstSound)
{
    ASSERT_HRESULT_SUCCEEDED(m_waveIn->SetPadsLateStart(true));
    CTestGraph graph;
    ComPtr<IBaseFilter> held;
    CTestRecordingSink* sink = ConnectRecordingSink(graph, held);
    ASSERT_NE(sink, nullptr);
    const TonePlayer tone(MakeTone(440, 12000, kRate, 20 * kRate), kRate);
    ASSERT_TRUE(tone.Playing());
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_HRESULT_SUCCEEDED(graph.Run());
        ASSERT_HRESULT_SUCCEEDED(graph.Stop());
    }
    sink->ClearSamples();

    const auto leadingSilence = [](const std::vector<int16_t>& pcm) {
        size_t silent = 0;
        while (silent < pcm.size() && pcm[silent] == 0)
        {
            ++silent;
        }
        return silent;
    };
    // Paused first, so the device is open and the run's start follows its call closely.
    ASSERT_HRESULT_SUCCEEDED(graph.Pause());
    const DWORD runStart = GetTickCount();
    const LONGLONG beforeRun = PerformanceNow();
    ASSERT_HRESULT_SUCCEEDED(graph.Run());
    // Half a second of the device's own sound after the silence.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<int16_t> pcm = Joined(sink->Samples());
            return pcm.size() - leadingSilence(pcm) >= kRate / 2;
        },
        kSoundWaitMs))
        << "no sound came";
    // The stream covers the run up to the stop's call, less what the stop cuts off; a stop that
    // a busy machine makes slow adds nothing to it, so the bounds are taken either side of it.
    const double beforeStop = (GetTickCount() - runStart) / 1000.0;
    ASSERT_HRESULT_SUCCEEDED(graph.Stop());
    const double running = (GetTickCount() - runStart) / 1000.0;
    const std::vector<TestSample> samples = sink->Samples();
    const std::vector<int16_t> pcm = Joined(samples);
    const size_t silent = leadingSilence(pcm);
    const double seconds = static_cast<double>(pcm.size()) / kRate;
    printf("[ measured ] %.3f s of silence, %.3f s in all over %.3f s of running (%.3f s until the stop)\n",
           static_cast<double>(silent) / kRate, seconds, running, beforeStop);
    EXPECT_LT(silent, pcm.size()) << "no sound after the silence";
    EXPECT_GT(seconds, beforeStop - 0.4) << "the time before the first sound is missing";
    EXPECT_LT(seconds, running + 0.1);
    REFERENCE_TIME expected = 0;
    for (const TestSample& s : samples)
    {
        EXPECT_EQ(s.start, expected);
        expected = s.stop;
    }
    ExpectNoSampleAheadOfTheClock(samples, beforeRun);
}

// Ending a recording, as a capture's stop does, gives a stream that lasts until the end's moment,
// the silence of a late start included, and then end of stream: whether the end comes a fifth of
// a second into the run, mostly before the sound server's first sound (silence up to the end), or
// after half a second of sound (the sound of the end's moment is still on its way then, in the
// device's buffers and in the sound server: the stream waits for it). The stream's length lies
// between the times from the run's start to the end taken either side of the two calls, whatever
// the machine's speed.
TEST_F(WaveInSource, AnEndedRecordingLastsUntilItsEnd)
{
    ASSERT_HRESULT_SUCCEEDED(m_waveIn->SetPadsLateStart(true));
    CTestGraph graph;
    ComPtr<IBaseFilter> held;
    CTestRecordingSink* sink = ConnectRecordingSink(graph, held);
    ASSERT_NE(sink, nullptr);
    const TonePlayer tone(MakeTone(440, 12000, kRate, 20 * kRate), kRate);
    ASSERT_TRUE(tone.Playing());
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const auto seconds = [&](LONGLONG from, LONGLONG to) {
        return static_cast<double>(to - from) / static_cast<double>(frequency.QuadPart);
    };
    const double kFrame = 1.0 / kRate;
    struct EndCase
    {
        const char* name;
        DWORD runBeforeTheEndMs;
        double soundBeforeTheEnd;
    };
    const EndCase cases[] = {{"ended a fifth of a second into the run", 200, 0.0},
                             {"ended after half a second of sound", 0, 0.5}};
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        sink->ClearSamples();
        const LONG endsBefore = sink->EndOfStreamCount();
        // Paused first, so the device is open and the run's start follows its call closely.
        ASSERT_HRESULT_SUCCEEDED(graph.Pause());
        const LONGLONG beforeRun = PerformanceNow();
        ASSERT_HRESULT_SUCCEEDED(graph.Run());
        const LONGLONG afterRun = PerformanceNow();
        PumpMessagesFor(c.runBeforeTheEndMs);
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::vector<int16_t> pcm = Joined(sink->Samples());
                size_t silent = 0;
                while (silent < pcm.size() && pcm[silent] == 0)
                {
                    ++silent;
                }
                return static_cast<double>(pcm.size() - silent) / kRate >= c.soundBeforeTheEnd;
            },
            kSoundWaitMs))
            << "no sound came";
        const LONGLONG beforeEnd = PerformanceNow();
        ASSERT_EQ(m_waveIn->EndRecording(), S_OK);
        const LONGLONG afterEnd = PerformanceNow();
        ASSERT_TRUE(m_waveIn->WaitForRecordingEnd(kSoundWaitMs));
        EXPECT_EQ(sink->EndOfStreamCount(), endsBefore + 1);
        EXPECT_EQ(m_waveIn->EndRecording(), S_FALSE) << "a recording ends once";
        const std::vector<TestSample> samples = sink->Samples();
        ASSERT_HRESULT_SUCCEEDED(graph.Stop());

        const double length = static_cast<double>(Joined(samples).size()) / kRate;
        const double shortest = seconds(afterRun, beforeEnd);
        const double longest = seconds(beforeRun, afterEnd);
        printf("[ measured ] %s: %.4f s of sound for an end %.4f-%.4f s into the run\n", c.name, length, shortest,
               longest);
        EXPECT_GE(length, shortest - kFrame);
        EXPECT_LE(length, longest + kFrame);
        REFERENCE_TIME expected = 0;
        for (const TestSample& s : samples)
        {
            EXPECT_EQ(s.start, expected);
            expected = s.stop;
        }
        ExpectNoSampleAheadOfTheClock(samples, beforeRun);
    }
}

} // namespace
