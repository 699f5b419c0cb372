// The play control on a machine without any sound device: the session's sound server is hidden
// from this test program before anything in it asks for a sound device. A recording of a picture
// and PCM sound still opens and plays its picture to the end; its sound is the stream reported as
// not rendered, with its subtype.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "AviTestPlans.h"
#include "HiddenSoundServer.h"
#include "PlayFixtures.h"
#include "TestMediaTypes.h"
#include "TestStreamPlan.h"
#include "VexoraValues.h"
#include "WaitUntil.h"

namespace {

const long kWidth = 64;
const long kHeight = 48;
const int kFrames = 25;
const int kPcmBlocks = 10;

TestStreamPlan PicturePlan()
{
    std::vector<TestSample> samples(kFrames);
    for (int n = 0; n < kFrames; ++n)
    {
        samples[n].data.assign(kWidth * kHeight * 3, static_cast<BYTE>(n * 10));
    }
    CMediaType type;
    MakeVideoType(&type, MEDIASUBTYPE_RGB24, 24, BI_RGB, kWidth, kHeight, kFrameTime);
    return PlanOfSamples(type, samples, kFrameTime);
}

TEST(PlayNoSoundDeviceTest, PictureOfARecordingWithSoundPlaysWithoutAnySoundDevice)
{
    HiddenSoundServer hidden;
    ASSERT_TRUE(hidden.Hidden());
    // The platform has no sound device to play to.
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    RegisterModules();
    ComApartment com{COINIT_APARTMENTTHREADED};
    TempPath recording(L"play-no-sound-device.avi");
    ASSERT_HRESULT_SUCCEEDED(RecordAvi({PicturePlan(), PcmPlan(kPcmBlocks)}, recording.Path()));

    VideoHost host{300, 40, 320, 240};
    ComPtr<IVexoraPlayControl> control = CreatePlayControl();
    ASSERT_TRUE(control);
    ASSERT_HRESULT_SUCCEEDED(control->put_VideoWindow(host.Handle()));
    // The player lists the sound renderers, so the control plays through the one chosen there:
    // the platform's default, which cannot be made without a device.
    ComPtr<IVexoraRendererList> renderers;
    ASSERT_HRESULT_SUCCEEDED(control->get_AudioRenderers(renderers.Receive()));
    ASSERT_EQ(OpenSource(control.Get(), recording.Path()), S_OK);
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayStopped);
    long rendered = -1;
    long unrendered = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
    ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedStreams(&unrendered));
    EXPECT_EQ(rendered, VexoraPlayVideoStream);
    EXPECT_EQ(unrendered, VexoraPlayAudioStream);
    BSTR audio = NULL;
    ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedAudioSubtype(&audio));
    EXPECT_EQ(ToBstrText(audio), L"{00000001-0000-0010-8000-00AA00389B71}");

    // The picture plays to its end, frame by frame on the screen.
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    EXPECT_TRUE(WaitUntil([&] { return PlayPosition(control.Get()) > 0.5; }, kPlayWaitMs, true));
    EXPECT_TRUE(WaitUntil([&] { return PlayState(control.Get()) == 1; }, 1000 + kPlayWaitMs, true));
    EXPECT_HRESULT_SUCCEEDED(control->Reset());
}

} // namespace
