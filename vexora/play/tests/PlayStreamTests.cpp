// What the play control renders and what it cannot: the recording's sound reaching the session's
// sound server with the sound settings round tripping, the unrenderable sources reported through
// the masks, subtype texts and FOURCC, a MIDI file through the MIDI renderer choice, the
// registered video effects, the disc object's absence,
// and the release of a playing control: no notice after detach or release, the file free at
// once and the module unloadable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "PlayFixtures.h"
#include "ToneTools.h"
#include "ToolkitModule.h"
#include "VexoraValues.h"

namespace {

// Each test gets a new control drawing into its own host window. The members are destroyed in
// reverse order, so the control is let go before its window closes and before the COM apartment
// that it lives in ends.
class PlayStreamTest : public testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, which is why the tests use the
    // control and the recording's path without checking them again.
    void SetUp() override
    {
        ASSERT_FALSE(Media().recording.empty());
        control = CreatePlayControl();
        ASSERT_TRUE(control);
        ASSERT_HRESULT_SUCCEEDED(control->put_VideoWindow(host.Handle()));
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    VideoHost host{300, 40, 320, 240};
    ComPtr<IVexoraPlayControl> control;
};

// Whether a playback stream of the sound server carries a tone: it is listened to a second at a
// time, since the server takes a moment to start the stream.
bool PlaysTone(int stream)
{
    // One second of mono 16-bit sound at 22050 samples a second is about 44100 bytes. The timeout
    // ends the listening, since parec would otherwise go on for as long as the stream does.
    const std::wstring command =
        L"/usr/bin/timeout 1 /usr/bin/parec --raw --format=s16le --channels=1 --rate=22050 --monitor-stream=" +
        std::to_wstring(stream);
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        std::string raw;
        // A failed command is recorded but does not end the loop, so the later attempts are still
        // made.
        EXPECT_TRUE(RunHostCommand(command, 5000, raw));
        // Halving rounds down, so an odd last byte is dropped; the copy below takes its length
        // from the samples and cannot read past the raw bytes.
        std::vector<int16_t> samples(raw.size() / 2);
        std::memcpy(samples.data(), raw.data(), samples.size() * 2);
        // The limit is about 6 percent of a 16-bit sample's full scale of 32767, so silence or
        // faint noise does not count as the tone.
        if (Peak(samples) > 2000.0)
        {
            return true;
        }
    }
    return false;
}

TEST_F(PlayStreamTest, TheRecordingsSoundReachesTheSoundServer)
{
    // Taken before the open, this list tells the control's own streams from those that other
    // programs already have on the server.
    const std::vector<int> before = SoundServerStreams();
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    long rendered = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
    // The mask may also hold the picture's bit, so only the sound's bit is compared.
    EXPECT_EQ(rendered & VexoraPlayAudioStream, VexoraPlayAudioStream);
    // Repeating keeps the stream alive while PlaysTone listens, which can take five attempts of a
    // second each for one stream.
    ASSERT_HRESULT_SUCCEEDED(control->put_PlayOnce(VARIANT_FALSE));
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    std::vector<int> added;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Each poll starts afresh, so the list ends up with the streams of the latest look
            // only, not with ones that have gone since.
            added.clear();
            for (int stream : SoundServerStreams())
            {
                if (std::find(before.begin(), before.end(), stream) == before.end())
                {
                    added.push_back(stream);
                }
            }
            return !added.empty();
        },
        kPlayWaitMs, true));
    // One stream with the tone is enough, because another program may have opened a stream of its
    // own in the meantime.
    EXPECT_TRUE(std::any_of(added.begin(), added.end(), PlaysTone));
    // Released, the control's sound leaves the server; the next test's starts on a quiet server.
    control.Reset();
    // The server drops a stream a little after its client lets go, so this polls. Only the streams
    // added during the test have to go; those in the earlier list may stay.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<int> now = SoundServerStreams();
            return std::none_of(added.begin(), added.end(),
                                [&](int stream) { return std::find(now.begin(), now.end(), stream) != now.end(); });
        },
        kPlayWaitMs, true));
}

TEST_F(PlayStreamTest, SoundSettingsRoundTripAndRefuseValuesOutOfRange)
{
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    ASSERT_HRESULT_SUCCEEDED(control->put_Volume(-2000));
    ASSERT_HRESULT_SUCCEEDED(control->put_Balance(2500));
    ASSERT_HRESULT_SUCCEEDED(control->put_Mute(VARIANT_TRUE));
    long volume = 0;
    long balance = 0;
    VARIANT_BOOL mute = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Volume(&volume));
    ASSERT_HRESULT_SUCCEEDED(control->get_Balance(&balance));
    ASSERT_HRESULT_SUCCEEDED(control->get_Mute(&mute));
    EXPECT_EQ(volume, -2000);
    EXPECT_EQ(balance, 2500);
    EXPECT_EQ(mute, VARIANT_TRUE);
    // The refused values lie just past the ends of DirectShow's ranges: volume runs from -10000 to
    // 0 and balance from -10000 to 10000. So 1 and -10001 fail for the volume, and 10001 fails for
    // the balance.
    EXPECT_EQ(control->put_Volume(1), E_INVALIDARG);
    EXPECT_EQ(control->put_Volume(-10001), E_INVALIDARG);
    EXPECT_EQ(control->put_Balance(10001), E_INVALIDARG);
    // The settings stay with the control across sources.
    ASSERT_HRESULT_SUCCEEDED(control->Reset());
    // The Reset just called through the arrow is the control's own method and leaves the object
    // alive. The dot form used in other tests releases the control instead.
    ASSERT_HRESULT_SUCCEEDED(control->get_Volume(&volume));
    EXPECT_EQ(volume, -2000);
}

TEST_F(PlayStreamTest, UnrenderableStreamsAreNamed)
{
    // In both masks 1 stands for sound and 2 for picture. The unknownSound row shows the mixed
    // case: the picture renders (2), the sound does not (1), and the open still succeeds. With
    // nothing rendered the open fails.
    const struct
    {
        const std::wstring* path;
        HRESULT open;
        long rendered;
        long unrendered;
    } cases[] = {
        {&Media().unknownVideo, VFW_E_CANNOT_RENDER, 0, 2},
        {&Media().unknownWav, VFW_E_CANNOT_RENDER, 0, 1},
        {&Media().unknownSound, S_OK, 2, 1},
    };
    // One control opens all the sources in turn, so a failed open must not spoil the next one. The
    // source that opens has to stay last, because the run after the loop plays whatever was opened
    // last.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.path->begin(), c.path->end()));
        EXPECT_EQ(OpenSource(control.Get(), *c.path), c.open);
        // An open that renders something leaves the control stopped, state 1; a failed one leaves
        // it at 0.
        EXPECT_EQ(PlayState(control.Get()), c.open == S_OK ? 1 : 0);
        // Starting from -1, a getter that succeeds without writing its result cannot pass for the
        // expected 0.
        long rendered = -1;
        long unrendered = -1;
        ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
        ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedStreams(&unrendered));
        EXPECT_EQ(rendered, c.rendered);
        EXPECT_EQ(unrendered, c.unrendered);
        BSTR video = NULL;
        BSTR audio = NULL;
        ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedVideoSubtype(&video));
        ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedAudioSubtype(&audio));
        long fourcc = 0;
        ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedVideoFourCC(&fourcc));
        if ((c.unrendered & 2) != 0)
        {
            // A video subtype made from a FOURCC holds the code in its first field, before a fixed
            // tail. 0x5A is the letter Z, so the field 5A5A5A5A and the code ZZZZ checked next are
            // the same value.
            EXPECT_EQ(ToBstrText(video), L"{5A5A5A5A-0000-0010-8000-00AA00389B71}");
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fourcc), 4), "ZZZZ");
        }
        if ((c.unrendered & 1) != 0)
        {
            // An audio subtype of this form holds the wave format tag in its first field; 0x3039
            // is tag 12345.
            EXPECT_EQ(ToBstrText(audio), L"{00003039-0000-0010-8000-00AA00389B71}");
        }
    }
    // The picture beside the unknown sound plays to its end.
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    // The control plays once unless told otherwise, so the end brings it back to stopped (1). The
    // wait allows the medium's length in milliseconds plus the usual margin.
    EXPECT_TRUE(WaitUntil([&] { return PlayState(control.Get()) == 1; },
                          static_cast<DWORD>(Media().seconds * 1000) + kPlayWaitMs, true));
}

// The expected outcome depends on the machine. The test first finds out whether any MIDI renderer
// can be had, then checks either a rendered sound stream or a properly named failure.
TEST_F(PlayStreamTest, MidiFileOpensThroughTheMidiRendererChoice)
{
    // One note of a standard MIDI file.
    static const unsigned char kNote[] = {'M', 'T', 'h',  'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                          0,   96,  'M',  'T',  'r', 'k', 0, 0,    0,    13, 0, 0x90,
                                          60,  100, 0x60, 0x80, 60,  0,   0, 0xFF, 0x2F, 0};
    TempPath midi(L"note.mid");
    HANDLE file = CreateFileW(midi.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // A failed write is only noted, not fatal, so that the handle is still closed below.
    EXPECT_TRUE(WriteFile(file, kNote, sizeof(kNote), &written, NULL));
    // The file was created with no sharing, so the control could not open it while this handle is
    // held.
    CloseHandle(file);

    ComPtr<IVexoraRendererList> renderers;
    ASSERT_HRESULT_SUCCEEDED(control->get_MidiRenderers(renderers.Receive()));
    // The choice of -1 is the default renderer, the one the probe below tries to create when the
    // list is empty.
    ASSERT_HRESULT_SUCCEEDED(renderers->Select(-1));
    long count = -1;
    ASSERT_HRESULT_SUCCEEDED(renderers->get_Count(&count));
    ComPtr<IBaseFilter> platformDefault;
    // A listed renderer settles the question at once; only with an empty list is the platform's
    // default renderer created to see whether it exists.
    const bool renderable =
        count > 0 || SUCCEEDED(CoCreateInstance(CLSID_AVIMIDIRender, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                reinterpret_cast<void**>(platformDefault.Receive())));
    // The probe is released before the open, so that it is not holding the renderer when the
    // control makes its own.
    platformDefault.Reset();
    // The result is kept and not asserted, since failure is a correct answer where no renderer
    // exists.
    const HRESULT opened = OpenSource(control.Get(), midi.Path());
    long rendered = -1;
    long unrendered = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
    ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedStreams(&unrendered));
    if (renderable)
    {
        EXPECT_EQ(opened, S_OK);
        EXPECT_EQ(rendered, VexoraPlayAudioStream);
    }
    else
    {
        // Wine has neither a MIDI renderer nor an entry in the category: the sound is named
        // as a sound stream that cannot be rendered.
        EXPECT_EQ(opened, VFW_E_CANNOT_RENDER);
        EXPECT_EQ(unrendered, VexoraPlayAudioStream);
        BSTR audio = NULL;
        ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedAudioSubtype(&audio));
        // The first field again holds a four-letter code, lowest byte first: 7364696D is the bytes
        // 6D 69 64 73, which read "mids".
        EXPECT_EQ(ToBstrText(audio), L"{7364696D-0000-0010-8000-00AA00389B71}");
    }
    // The MIDI choice is made only for MIDI sources: the recording opens as before.
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
    EXPECT_EQ(rendered & (VexoraPlayAudioStream | VexoraPlayVideoStream),
              VexoraPlayAudioStream | VexoraPlayVideoStream);
}

TEST_F(PlayStreamTest, RegisteredVideoEffectsHoldTheResizeProcessor)
{
    ComPtr<IVexoraProcessorList> effects;
    ASSERT_HRESULT_SUCCEEDED(control->get_RegisteredVideoEffects(effects.Receive()));
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(effects->get_Count(&count));
    // Fatal, because the entry at index 0 is fetched and used next.
    ASSERT_GE(count, 1);
    ComPtr<IVexoraDeviceEntry> first;
    ASSERT_HRESULT_SUCCEEDED(effects->get_Item(0, first.Receive()));
    BSTR name = NULL;
    ASSERT_HRESULT_SUCCEEDED(first->get_FriendlyName(&name));
    // The processor is expected at index 0, not just somewhere in the list; the test that selects
    // an effect takes it from there too.
    EXPECT_EQ(ToBstrText(name), L"Vexora Resize Processor");
    // The selected chain starts empty, and the same list is handed out again.
    ComPtr<IVexoraProcessorList> selected;
    ComPtr<IVexoraProcessorList> again;
    ASSERT_HRESULT_SUCCEEDED(control->get_SelectedVideoEffects(selected.Receive()));
    ASSERT_HRESULT_SUCCEEDED(control->get_SelectedVideoEffects(again.Receive()));
    // Comparing the pointers shows that both calls give the same object, so a change made through
    // one is seen through the other.
    EXPECT_EQ(selected.Get(), again.Get());
    ASSERT_HRESULT_SUCCEEDED(selected->get_Count(&count));
    EXPECT_EQ(count, 0);
}

// An entry goes from the registered list into the selected chain, its filter is set up before any
// medium is open, and the open then builds the picture's path through that same filter. Changes to
// the chain show only after another open.
TEST_F(PlayStreamTest, SelectedVideoEffectPlaysWithItsSettingsFromTheNextOpen)
{
    ComPtr<IVexoraProcessorList> registered;
    ComPtr<IVexoraProcessorList> selected;
    ASSERT_HRESULT_SUCCEEDED(control->get_RegisteredVideoEffects(registered.Receive()));
    ASSERT_HRESULT_SUCCEEDED(control->get_SelectedVideoEffects(selected.Receive()));
    ComPtr<IVexoraDeviceEntry> resizeEntry;
    ASSERT_HRESULT_SUCCEEDED(registered->get_Item(0, resizeEntry.Receive()));
    // The position is passed as a VARIANT holding the integer -1, which asks for the end of the
    // chain.
    VARIANT atEnd;
    VariantInit(&atEnd);
    atEnd.vt = VT_I4;
    atEnd.lVal = -1;
    ASSERT_HRESULT_SUCCEEDED(selected->Insert(resizeEntry.Get(), atEnd));
    // With no medium open the effect's filter is there, with its settings interface.
    ComPtr<IUnknown> filter;
    ASSERT_HRESULT_SUCCEEDED(control->get_EffectFilter(VexoraFirstVideoEffect, filter.Receive()));
    ComPtr<IKMMCommon> common;
    EXPECT_HRESULT_SUCCEEDED(filter.As(IID_IKMMCommon, common));
    ComPtr<IVexoraResize> resize;
    ASSERT_HRESULT_SUCCEEDED(filter.As(IID_IVexoraResize, resize));
    // The recording is 160 wide, so a width of 80 can only come from the processor.
    ASSERT_HRESULT_SUCCEEDED(resize->put_OutputWidth(80));
    ASSERT_HRESULT_SUCCEEDED(resize->put_OutputHeight(60));
    // These kinds match no effect in a chain of one. They are refused, and the out pointer stays
    // empty.
    for (long kind : {513L, 256L, 7L})
    {
        ComPtr<IUnknown> none;
        EXPECT_EQ(control->get_EffectFilter(kind, none.Receive()), E_INVALIDARG) << kind;
        EXPECT_FALSE(none);
    }
    // The next open plays the picture through it, at the size it was given.
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    // The control reports the size after the effect, not the size stored in the file.
    long width = 0;
    long height = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoWidth(&width));
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoHeight(&height));
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);
    long inputWidth = 0;
    ASSERT_HRESULT_SUCCEEDED(resize->get_InputWidth(&inputWidth));
    // The filter saw the recording's own width: 160 came in and 80 goes out, so it is truly
    // connected and not just sitting beside the picture's path.
    EXPECT_EQ(inputWidth, 160);
    ComPtr<IUnknown> again;
    ASSERT_HRESULT_SUCCEEDED(control->get_EffectFilter(VexoraFirstVideoEffect, again.Receive()));
    // The filter set up before the open is the one now in use; a newly made one would have lost
    // the 80 by 60 setting.
    EXPECT_EQ(again.Get(), filter.Get());
    // Pausing a DirectShow graph cues the first picture without playing on. Finding an animation
    // step in the window shows that the resized picture still reaches it.
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    EXPECT_TRUE(WaitUntil([&] { return AnimationWindow::StepShownBy(host.Window()) >= 0; }, kPlayWaitMs, true));
    // Emptied, the chain is gone from the next open.
    ASSERT_HRESULT_SUCCEEDED(selected->RemoveAll());
    long count = -1;
    ASSERT_HRESULT_SUCCEEDED(selected->get_Count(&count));
    EXPECT_EQ(count, 0);
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    ASSERT_HRESULT_SUCCEEDED(control->get_VideoWidth(&width));
    // The recording's own width is back, so the emptied chain no longer takes part.
    EXPECT_EQ(width, 160);
}

TEST_F(PlayStreamTest, ChosenSoundRendererPlaysTheRecordingsSound)
{
    ComPtr<IVexoraRendererList> renderers;
    ASSERT_HRESULT_SUCCEEDED(control->get_AudioRenderers(renderers.Receive()));
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(renderers->get_Count(&count));
    ASSERT_GE(count, 1);
    ComPtr<IVexoraDeviceEntry> first;
    ASSERT_HRESULT_SUCCEEDED(renderers->get_Item(0, first.Receive()));
    BSTR name = NULL;
    ASSERT_HRESULT_SUCCEEDED(first->get_FriendlyName(&name));
    EXPECT_FALSE(ToBstrText(name).empty());
    long selected = 0;
    ASSERT_HRESULT_SUCCEEDED(renderers->get_SelectedIndex(&selected));
    EXPECT_EQ(selected, -1);
    // A choice is applied by the open that follows it, so each one is selected, read back and
    // opened in turn. Ending on -1 leaves the default chosen for the open after the loop.
    for (long choice : {0L, -1L})
    {
        ASSERT_HRESULT_SUCCEEDED(renderers->Select(choice));
        ASSERT_HRESULT_SUCCEEDED(renderers->get_SelectedIndex(&selected));
        EXPECT_EQ(selected, choice);
        ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording)) << choice;
        long rendered = 0;
        ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
        EXPECT_EQ(rendered & VexoraPlayAudioStream, VexoraPlayAudioStream) << choice;
    }
    // A picture without sound leaves no sound renderer behind.
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().unknownSound));
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    // DirectShow reports the end of play only when the renderers in the graph have all reported
    // theirs. An idle sound renderer left from the earlier opens could hold that back, and the
    // control would not return to stopped (1).
    EXPECT_TRUE(WaitUntil([&] { return PlayState(control.Get()) == 1; },
                          static_cast<DWORD>(Media().seconds * 1000) + kPlayWaitMs, true));
}

TEST_F(PlayStreamTest, PropertyDialogsByKind)
{
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    VARIANT_BOOL has = 0;
    for (long kind : {0L, 1L})
    {
        ASSERT_HRESULT_SUCCEEDED(control->HasPropertyDialog(kind, &has));
        EXPECT_EQ(has, VARIANT_TRUE) << kind;
    }
    // No MPEG splitter plays an AVI file; no effect is selected.
    ASSERT_HRESULT_SUCCEEDED(control->HasPropertyDialog(VexoraMpegSplitterDialog, &has));
    EXPECT_EQ(has, VARIANT_FALSE);
    // Set to true beforehand, the false found afterwards must have been written by the call, even
    // though the call fails.
    has = VARIANT_TRUE;
    EXPECT_EQ(control->HasPropertyDialog(VexoraFirstVideoEffect, &has), E_INVALIDARG);
    EXPECT_EQ(has, VARIANT_FALSE);
    EXPECT_EQ(control->ShowPropertyDialog(VexoraMpegSplitterDialog, host.Handle()), VFW_E_NOT_FOUND);
}

TEST_F(PlayStreamTest, NoDiscObjectForFilesOnEitherClass)
{
    // Both registered classes must give the same answer, so each makes a player of its own beside
    // the fixture's control.
    for (const CLSID* clsid : {&CLSID_VexoraPlay, &CLSID_VexoraPlayLegacy})
    {
        ComPtr<IVexoraPlayControl> player = CreatePlayControl(*clsid);
        ASSERT_TRUE(player);
        ASSERT_HRESULT_SUCCEEDED(OpenSource(player.Get(), Media().recording));
        // A pointer that is not null going in shows that the failing call clears it; starting from
        // null would prove nothing.
        IVexoraDvd* pDvd = reinterpret_cast<IVexoraDvd*>(1);
        EXPECT_EQ(player->get_Dvd(&pDvd), E_NOINTERFACE);
        EXPECT_EQ(pDvd, nullptr);
    }
}

TEST_F(PlayStreamTest, NothingIsPostedAfterDetachOrRelease)
{
    NotificationSink sink;
    // The window handle travels as a long. Windows keeps handles within 32 bits, so nothing is
    // lost by the cast.
    ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(
        static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    // Notice 2 carries the position. Seeing one first proves that notices arrive at all; without
    // it the silence checked below would mean little.
    ASSERT_TRUE(sink.WaitFor(2, kPlayWaitMs));
    ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(0, 0));
    // Notices posted before the detach may still be queued. They are pumped and cleared first, so
    // that whatever comes in the next 600 ms was posted too late.
    PumpMessages();
    sink.Clear();
    PumpMessagesFor(600);
    EXPECT_TRUE(sink.Received().empty());
    // Attached again, then released while it runs.
    ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(
        static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window())), static_cast<long>(sink.Message())));
    // Run is not called again: the test relies on the control having played on while detached, so
    // position notices resume once it has a target.
    ASSERT_TRUE(sink.WaitFor(2, kPlayWaitMs));
    // This drops the test's reference while the medium plays. The same drain and quiet period as
    // above follow, now with no control left.
    control.Reset();
    PumpMessages();
    sink.Clear();
    PumpMessagesFor(600);
    EXPECT_TRUE(sink.Received().empty());
}

TEST_F(PlayStreamTest, ReleaseFreesTheFileAndTheModuleAtOnce)
{
    // The file is deleted below, so the test plays a copy and leaves the shared recording for the
    // others.
    TempPath copy(L"play-release.avi");
    ASSERT_TRUE(CopyFileW(Media().recording.c_str(), copy.Path().c_str(), FALSE));
    ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), copy.Path()));
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    control.Reset();
    // There is no waiting here on purpose: Windows refuses the deletion while a reader that does
    // not share it has the file open, so the release itself must have closed everything.
    EXPECT_TRUE(DeleteFileW(copy.Path().c_str()));
    // An object of the module left alive, by the control or by an earlier test in this process,
    // would show up here.
    EXPECT_EQ(ToolkitCanUnloadNow(), S_OK);
}

} // namespace
