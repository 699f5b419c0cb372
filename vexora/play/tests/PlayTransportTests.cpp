// The play control's transport over the capture control's recording, on both classes: open,
// run, pause and stop with their states and notifications, positions reported up to the end,
// no stale completion on a second run, stop back at the start, repeat, positions put and got
// (clamped), frame steps, rate, seeks across the recording's RIFF chunks, the selection bounding
// a run, the end held while a narration is recorded, and an open that runs at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayFixtures.h"
#include "VexoraValues.h"

namespace {

class PlayTransportTest : public NotifyingPlayTest<testing::TestWithParam<const CLSID*>>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Media().recording.empty());
        ASSERT_NO_FATAL_FAILURE(Open(*GetParam(), Media().recording));
    }

    double Duration()
    {
        double duration = 0;
        EXPECT_HRESULT_SUCCEEDED(control->get_Duration(&duration));
        return duration;
    }

    // The relative position (0..10000) of a time, as the control reports it.
    long Relative(double seconds) { return static_cast<long>(seconds / Duration() * 10000); }

    // Sets the selection and waits for the control's selection notice; its value.
    LPARAM Select(double start, double end)
    {
        sink.Clear();
        EXPECT_HRESULT_SUCCEEDED(control->put_SelectionStart(start));
        EXPECT_HRESULT_SUCCEEDED(control->put_SelectionEnd(end));
        EXPECT_TRUE(WaitUntil([&] { return ValuesOf(sink, 3).size() >= 2; }, kPlayWaitMs, true));
        const std::vector<LPARAM> selections = ValuesOf(sink, 3);
        return selections.empty() ? -1 : selections.back();
    }
};

TEST_P(PlayTransportTest, OpenRunPauseStopGoThroughTheStatesWithNotices)
{
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayStopped);
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Duration(&duration));
    EXPECT_NEAR(duration, Media().seconds, 1e-3);
    long rendered = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_RenderedStreams(&rendered));
    EXPECT_EQ(rendered & (VexoraPlayAudioStream | VexoraPlayVideoStream),
              VexoraPlayAudioStream | VexoraPlayVideoStream);
    long unrendered = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_UnrenderedStreams(&unrendered));
    EXPECT_EQ(unrendered, 0);
    sink.Clear();
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayRunning);
    // Positions are reported while it runs.
    ASSERT_TRUE(WaitUntil([&] { return ValuesOf(sink, 2).size() >= 2 && PlayPosition(control.Get()) > 0.5; },
                          kPlayWaitMs, true));
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayPaused);
    const double paused = PlayPosition(control.Get());
    EXPECT_GT(paused, 0.0);
    PumpMessagesFor(300);
    EXPECT_DOUBLE_EQ(PlayPosition(control.Get()), paused);
    ASSERT_HRESULT_SUCCEEDED(control->Stop());
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayStopped);
    EXPECT_EQ(PlayPosition(control.Get()), 0.0);
    ASSERT_TRUE(WaitUntil([&] { return ValuesOf(sink, 0).size() >= 3; }, kPlayWaitMs, true));
    EXPECT_EQ(ValuesOf(sink, 0), (std::vector<LPARAM>{3, 2, 1}));
}

TEST_P(PlayTransportTest, PlaysToTheEndTwiceWithPositionsRisingToTheEnd)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(PlayToTheEnd()) << "pass " << pass;
        PumpMessages();
        const std::vector<LPARAM> positions = ValuesOf(sink, 2);
        ASSERT_GE(positions.size(), 3u) << "pass " << pass;
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << "pass " << pass;
        EXPECT_EQ(positions.back(), 10000) << "pass " << pass;
        // A whole play, not one ended by a completion left from the first.
        EXPECT_GE(std::count_if(positions.begin(), positions.end(), [](LPARAM p) { return p > 0 && p < 10000; }), 2)
            << "pass " << pass;
        EXPECT_EQ(ValuesOf(sink, 0), (std::vector<LPARAM>{3, 1})) << "pass " << pass;
        EXPECT_EQ(PlayPosition(control.Get()), 0.0);
    }
}

TEST_P(PlayTransportTest, RepeatsFromTheStartWhileNotPlayingOnce)
{
    VARIANT_BOOL once = VARIANT_FALSE;
    ASSERT_HRESULT_SUCCEEDED(control->get_PlayOnce(&once));
    EXPECT_EQ(once, VARIANT_TRUE);
    ASSERT_HRESULT_SUCCEEDED(control->put_PlayOnce(VARIANT_FALSE));
    sink.Clear();
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    // The end is reported, and the medium plays on from the start.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<LPARAM> p = ValuesOf(sink, 2);
            const auto end = std::find(p.begin(), p.end(), 10000);
            return end != p.end() && std::any_of(end + 1, p.end(), [](LPARAM v) { return v > 0 && v < 10000; });
        },
        static_cast<DWORD>(Media().seconds * 1000) + kPlayWaitMs, true));
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayRunning);
}

TEST_P(PlayTransportTest, PositionsArePutClampedAndReadBack)
{
    double duration = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Duration(&duration));
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    const struct
    {
        double put;
        double expected;
    } cases[] = {{1.0, 1.0}, {-2.0, 0.0}, {duration + 5.0, duration}, {duration / 2, duration / 2}};
    for (const auto& c : cases)
    {
        ASSERT_HRESULT_SUCCEEDED(control->put_Position(c.put)) << c.put;
        EXPECT_NEAR(PlayPosition(control.Get()), c.expected, 1e-6) << c.put;
    }
    ASSERT_HRESULT_SUCCEEDED(control->put_RelativePosition(2500));
    long relative = -1;
    ASSERT_HRESULT_SUCCEEDED(control->get_RelativePosition(&relative));
    EXPECT_NEAR(relative, 2500, 1);
    EXPECT_NEAR(PlayPosition(control.Get()), duration / 4, 1e-3);
}

TEST_P(PlayTransportTest, FrameStepsMoveByOneFrameTime)
{
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    ASSERT_HRESULT_SUCCEEDED(control->put_Position(1.0));
    ASSERT_HRESULT_SUCCEEDED(control->StepForward());
    EXPECT_NEAR(PlayPosition(control.Get()), 1.0 + Media().frameSeconds, 1e-6);
    ASSERT_HRESULT_SUCCEEDED(control->StepBack());
    ASSERT_HRESULT_SUCCEEDED(control->StepBack());
    EXPECT_NEAR(PlayPosition(control.Get()), 1.0 - Media().frameSeconds, 1e-6);
}

TEST_P(PlayTransportTest, SeekCapabilitiesAndRate)
{
    for (long flag : {1L, 2L, 3L, 4L, 8L})
    {
        VARIANT_BOOL has = 0;
        ASSERT_HRESULT_SUCCEEDED(control->HasSeekCapability(flag, &has));
        EXPECT_EQ(has, VARIANT_TRUE) << flag;
    }
    VARIANT_BOOL supported = 0;
    ASSERT_HRESULT_SUCCEEDED(control->IsRateSupported(2.0, &supported));
    EXPECT_EQ(supported, VARIANT_TRUE);
    ASSERT_HRESULT_SUCCEEDED(control->IsRateSupported(0.0, &supported));
    EXPECT_EQ(supported, VARIANT_FALSE);
    ASSERT_HRESULT_SUCCEEDED(control->put_Rate(2.0));
    double rate = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Rate(&rate));
    EXPECT_EQ(rate, 2.0);
    // At twice the rate the whole medium plays in about half its time. The renderers never show
    // a sample before its time, so a run at the normal rate cannot end before the medium's length
    // has passed, however idle the machine; a loaded machine only makes a run later. So runs are
    // made until one ends well within that length, and only a rate that never reaches the graph
    // fails.
    bool ended = true;
    double took = -1.0;
    const bool fast = WaitUntil(
        [&] {
            const DWORD started = GetTickCount();
            ended = PlayToTheEnd();
            took = (GetTickCount() - started) / 1000.0;
            return !ended || took < Media().seconds * 0.85;
        },
        kPlayWaitMs);
    ASSERT_TRUE(ended) << "a run at twice the rate did not end";
    EXPECT_TRUE(fast) << "the last run took " << took << " s of the medium's " << Media().seconds << " s";
}

TEST_P(PlayTransportTest, SeeksAcrossTheRecordingsRiffChunks)
{
    ASSERT_GE(Media().riffChunks, 3u);
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    for (long relative : {9000L, 1000L, 5000L})
    {
        ASSERT_HRESULT_SUCCEEDED(control->put_RelativePosition(relative)) << relative;
        long busy = -1;
        ASSERT_TRUE(
            WaitUntil([&] { return SUCCEEDED(control->get_BusyValue(&busy)) && busy == 0; }, kPlayWaitMs, true));
    }
    // From the middle to the end.
    ASSERT_TRUE(PlayToTheEnd());
    ASSERT_TRUE(StoppedNoticeCame());
    const std::vector<LPARAM> positions = ValuesOf(sink, 2);
    ASSERT_FALSE(positions.empty());
    EXPECT_GE(positions.front(), 5000);
    EXPECT_EQ(positions.back(), 10000);
}

TEST_P(PlayTransportTest, SelectionIsClampedToTheMedium)
{
    const LPARAM whole = Select(-1.0, Duration() + 5.0);
    EXPECT_EQ(LOWORD(whole), 0);
    EXPECT_EQ(HIWORD(whole), 10000);
    const LPARAM part = Select(Duration() * 0.25, Duration() * 0.5);
    EXPECT_NEAR(LOWORD(part), 2500, 1);
    EXPECT_NEAR(HIWORD(part), 5000, 1);
}

TEST_P(PlayTransportTest, RunFromInsideTheSelectionEndsAtItsEnd)
{
    const double start = Duration() * 0.3;
    const double end = Duration() * 0.65;
    Select(start, end);
    // Where the run starts, and where it ends and goes back to.
    const struct
    {
        double from;
        long lastPosition;
        double stoppedAt;
    } cases[] = {
        {Duration() * 0.4, Relative(end), start},
        {start, Relative(end), start},
        // Before the selection: the whole medium from there.
        {Duration() * 0.1, 10000, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.from);
        ASSERT_HRESULT_SUCCEEDED(control->put_Position(c.from));
        ASSERT_TRUE(PlayToTheEnd());
        ASSERT_TRUE(StoppedNoticeCame());
        const std::vector<LPARAM> positions = ValuesOf(sink, 2);
        ASSERT_FALSE(positions.empty());
        EXPECT_NEAR(positions.back(), c.lastPosition, 1);
        EXPECT_LE(*std::max_element(positions.begin(), positions.end()), c.lastPosition + 1);
        // It played on its way there.
        EXPECT_TRUE(std::any_of(positions.begin(), positions.end(),
                                [&](LPARAM p) { return p > Relative(c.from) && p < c.lastPosition; }));
        EXPECT_EQ(ValuesOf(sink, 0), (std::vector<LPARAM>{3, 1}));
        EXPECT_NEAR(PlayPosition(control.Get()), c.stoppedAt, 1e-6);
    }
}

TEST_P(PlayTransportTest, SelectionRepeatsWhileNotPlayingOnce)
{
    const double start = Duration() * 0.2;
    const double end = Duration() * 0.55;
    Select(start, end);
    ASSERT_HRESULT_SUCCEEDED(control->put_PlayOnce(VARIANT_FALSE));
    ASSERT_HRESULT_SUCCEEDED(control->put_Position(start));
    sink.Clear();
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    const long last = Relative(end);
    // The selection's end is reported, and it plays again from the selection's start.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<LPARAM> p = ValuesOf(sink, 2);
            const auto reached = std::find_if(p.begin(), p.end(), [&](LPARAM v) { return std::abs(v - last) <= 1; });
            return reached != p.end() &&
                   std::any_of(reached + 1, p.end(), [&](LPARAM v) { return v < last - 1 && v >= Relative(start); });
        },
        static_cast<DWORD>(Media().seconds * 2000) + kPlayWaitMs, true));
    EXPECT_EQ(PlayState(control.Get()), VexoraPlayRunning);
    const std::vector<LPARAM> positions = ValuesOf(sink, 2);
    EXPECT_LE(*std::max_element(positions.begin(), positions.end()), last + 1);
}

TEST_P(PlayTransportTest, NarrationHoldsTheLastPictureAtTheEnd)
{
    EXPECT_EQ(control->put_ReplacerSetting(21), E_INVALIDARG);
    ASSERT_HRESULT_SUCCEEDED(control->put_ReplacerSetting(VexoraReplacerNarrating));
    sink.Clear();
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    ASSERT_TRUE(WaitUntil([&] { return PlayState(control.Get()) == 2; },
                          static_cast<DWORD>(Media().seconds * 1000) + kPlayWaitMs, true));
    ASSERT_TRUE(WaitUntil([&] { return ValuesOf(sink, 0).size() >= 2; }, kPlayWaitMs, true));
    EXPECT_EQ(ValuesOf(sink, 0), (std::vector<LPARAM>{3, 2}));
    EXPECT_EQ(ValuesOf(sink, 2).back(), 10000);
    EXPECT_NEAR(PlayPosition(control.Get()), Duration(), 1e-6);
    // The replacer pauses on the end notice: the picture stays at the end.
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    EXPECT_NEAR(PlayPosition(control.Get()), Duration(), 1e-6);
    // Playing as any medium again: the end goes back to the start.
    ASSERT_HRESULT_SUCCEEDED(control->put_ReplacerSetting(VexoraReplacerPlaying));
    ASSERT_HRESULT_SUCCEEDED(control->Stop());
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(PlayPosition(control.Get()), 0.0);
}

TEST_P(PlayTransportTest, CreationSettingChoosesWhetherAnOpenRuns)
{
    EXPECT_EQ(control->put_CreationOption(2), E_INVALIDARG);
    const struct
    {
        long option;
        long state;
    } cases[] = {{1, 3}, {0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "option " << c.option);
        ASSERT_HRESULT_SUCCEEDED(control->put_CreationOption(c.option));
        sink.Clear();
        ASSERT_HRESULT_SUCCEEDED(OpenSource(control.Get(), Media().recording));
        EXPECT_EQ(PlayState(control.Get()), c.state);
        ASSERT_TRUE(WaitUntil([&] { return !ValuesOf(sink, 0).empty() && ValuesOf(sink, 0).back() == c.state; },
                              kPlayWaitMs, true));
        if (c.state == 3)
        {
            EXPECT_TRUE(WaitUntil([&] { return PlayPosition(control.Get()) > 0.3; }, kPlayWaitMs, true));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, PlayTransportTest, testing::Values(&CLSID_VexoraPlay, &CLSID_VexoraPlayLegacy));

} // namespace
