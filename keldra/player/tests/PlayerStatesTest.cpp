// The three player states over a scripted control: the file state's answers over play state,
// rendered streams, seek capabilities and the busy value; nothing allowed without a file; a
// failed capability query reads as no capability; the disc state's chapter answers read at
// most once a second.
#include <gtest/gtest.h>

#include <windows.h>

#include "CDVDAvailableState.h"
#include "CFileAvailableState.h"
#include "CNoFileAvailableState.h"
#include "CVxHRFailedException.h"
#include "ScriptedPlayControl.h"

namespace {

struct Answers
{
    bool play, pause, stop, seek, forward, rewind, sound, busy;
};

Answers Ask(CPlayerState& state)
{
    return {state.CanPlay() != 0,    state.CanPause() != 0,  state.CanStop() != 0,      state.CanSeek() != 0,
            state.CanForward() != 0, state.CanRewind() != 0, state.CanSetVolume() != 0, state.IsBusy() != 0};
}

TEST(PlayerStatesTest, TheFileStateFollowsPlayStateStreamsCapabilitiesAndBusy)
{
    const struct
    {
        long playState, rendered, capabilities, busy;
        Answers file;
    } cases[] = {
        // Audio and video: the busy value does not count.
        {1, 0x3, 0xF, 1, {true, false, false, true, true, true, true, false}},
        // Video alone and busy: nothing moves.
        {3, 0x2, 0xF, 1, {false, false, false, false, false, false, false, true}},
        // Audio, paused, forward seeking only: seeking needs both directions.
        {2, 0x1, 0x1, 0, {true, false, true, false, true, false, true, false}},
        // The other stream kind, running, both directions: sound controls as for audio.
        {3, 0x8, 0x3, 0, {false, true, true, true, true, true, true, false}},
        // Video, running, seeking without frame stepping.
        {3, 0x2, 0x3, 0, {false, true, true, true, false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        ScriptedPlayControl control;
        control.state = c.playState;
        control.rendered = c.rendered;
        control.seekCapabilities = c.capabilities;
        control.busy = c.busy;
        CFileAvailableState file(&control, nullptr);
        CNoFileAvailableState none(&control, nullptr);
        const Answers got = Ask(file);
        const Answers nothing = Ask(none);
        const size_t index = static_cast<size_t>(&c - cases);
        EXPECT_EQ(c.file.play, got.play) << index;
        EXPECT_EQ(c.file.pause, got.pause) << index;
        EXPECT_EQ(c.file.stop, got.stop) << index;
        EXPECT_EQ(c.file.seek, got.seek) << index;
        EXPECT_EQ(c.file.forward, got.forward) << index;
        EXPECT_EQ(c.file.rewind, got.rewind) << index;
        EXPECT_EQ(c.file.sound, got.sound) << index;
        EXPECT_EQ(c.file.busy, got.busy) << index;
        EXPECT_FALSE(nothing.play || nothing.pause || nothing.stop || nothing.seek || nothing.forward ||
                     nothing.rewind || nothing.sound || nothing.busy)
            << index;
        EXPECT_TRUE(file.IsFile());
        EXPECT_FALSE(none.IsFile());
    }
}

TEST(PlayerStatesTest, AFailedCapabilityQueryReadsAsNoCapabilityWhereItIsNotChecked)
{
    ScriptedPlayControl control;
    control.state = 1;
    control.seekCapabilityResult = E_FAIL;
    CFileAvailableState file(&control, nullptr);
    EXPECT_FALSE(file.HasSeekCapability(3));
    EXPECT_FALSE(file.CanSeek());
    EXPECT_FALSE(file.CanSelect());
    // The checked queries report the failure.
    EXPECT_THROW(file.CanGoToStart(), CVxHRFailedException);
    control.seekCapabilityResult = S_OK;
    control.rendered = 0x3;
    control.busy = 0;
    EXPECT_TRUE(file.CanSeek());
}

DWORD g_now = 0;
DWORD WINAPI TestTick()
{
    return g_now;
}

TEST(PlayerStatesTest, TheDiscStateAsksTheDiscForChapterStepsAtMostOnceASecond)
{
    ScriptedPlayControl control;
    ScriptedDvd dvd;
    control.dvd = &dvd;
    CDVDAvailableState disc(&control, nullptr);
    CDVDAvailableState::ForgetCachedAnswers();
    CDVDAvailableState::SetTickSource(TestTick);
    EXPECT_TRUE(disc.IsDVD());
    EXPECT_FALSE(disc.IsFile());

    g_now = 1000;
    EXPECT_TRUE(disc.CanPreviousChapter());
    EXPECT_TRUE(disc.CanGoToEnd());
    EXPECT_EQ(2, dvd.maskReads); // one read for each direction
    dvd.prohibited = 0x40 | 0x80;
    for (DWORD now : {1000u, 1500u, 1999u})
    {
        g_now = now;
        EXPECT_TRUE(disc.CanGoToStart()) << now;
        EXPECT_TRUE(disc.CanNextChapter()) << now;
    }
    EXPECT_EQ(2, dvd.maskReads);
    g_now = 2000;
    EXPECT_FALSE(disc.CanPreviousChapter());
    EXPECT_FALSE(disc.CanNextChapter());
    EXPECT_EQ(4, dvd.maskReads);

    // Without a disc object the answer is no.
    control.dvd = nullptr;
    g_now = 5000;
    dvd.prohibited = 0;
    EXPECT_FALSE(disc.CanPreviousChapter());

    control.dvd = &dvd;
    disc.GoToStart();
    disc.GoToEnd();
    EXPECT_EQ((std::vector<std::string>{"PreviousChapter", "NextChapter"}), dvd.calls);
    CDVDAvailableState::SetTickSource(nullptr);
    CDVDAvailableState::ForgetCachedAnswers();
}

} // namespace
