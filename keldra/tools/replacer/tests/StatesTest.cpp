// The replacer's three states over a scripted play control: the 24 answers of each state in
// situations that differ in what the open file renders, how the control plays and seeks, whether
// anything is unsaved and how far the narration's capture is.
#include <gtest/gtest.h>

#include <string>

#include "CAudioRepFileAvailableState.h"
#include "CAudioRepNoFileAvailableState.h"
#include "CAudioRepRecordingState.h"
#include "CVxHRFailedException.h"
#include "ScriptedPlayControl.h"

namespace {

// Stands in for the replacer as the states see it: two plain fields supply the saved flag and the
// capture state, so each table row can set them before asking.
class Owner : public IAudioReplacerStateOwner
{
public:
    BOOL IsSaved() const override { return saved; }
    long GetCaptureState() override { return captureState; }

    BOOL saved = TRUE;
    long captureState = 1;
};

// The 24 answers in slot order, as '0' and '1' (blanks only group them by four).
std::string Answers(CAudioReplacerState& state)
{
    // The calls go through the base class, so one list serves all three states. The order here is
    // the order of the digits in the expected strings; moving an entry means rewriting each of
    // them.
    typedef BOOL (CAudioReplacerState::*Operation)();
    const Operation operations[] = {
        &CAudioReplacerState::CanSeek,
        &CAudioReplacerState::CanSetVolume,
        &CAudioReplacerState::CanMute,
        &CAudioReplacerState::CanZoom,
        &CAudioReplacerState::CanRecord,
        &CAudioReplacerState::CanPlay,
        &CAudioReplacerState::CanStop,
        &CAudioReplacerState::CanPause,
        &CAudioReplacerState::CanForward,
        &CAudioReplacerState::CanRewind,
        &CAudioReplacerState::CanGoToStart,
        &CAudioReplacerState::CanGoToEnd,
        &CAudioReplacerState::CanRepeat,
        &CAudioReplacerState::CanOpen,
        &CAudioReplacerState::CanSave,
        &CAudioReplacerState::CanClose,
        &CAudioReplacerState::HasAudioDecompressorProperties,
        &CAudioReplacerState::HasVideoDecompressorProperties,
        &CAudioReplacerState::CanToggleFullView,
        &CAudioReplacerState::IsBusy,
        &CAudioReplacerState::CanSetPosition,
        &CAudioReplacerState::HasAudio,
        &CAudioReplacerState::HasVideo,
        &CAudioReplacerState::HasCaptions,
    };
    std::string answers;
    for (size_t i = 0; i < sizeof(operations) / sizeof(operations[0]); ++i)
    {
        // The blank comes before entries 4, 8, 12, 16 and 20, which gives six groups with no blank
        // at either end.
        if (i > 0 && i % 4 == 0)
            answers += ' ';
        answers += (state.*operations[i])() ? '1' : '0';
    }
    return answers;
}

TEST(AudioReplacerStatesTest, EachStateAnswersItsTableInEverySituation)
{
    const struct
    {
        const char* situation;
        // Bits of what is rendered: 1 sound, 2 picture, 4 captions. So 0x5 ends in 1101: the
        // position can be set, there is sound, no picture, and captions.
        long rendered;
        // 1 is stopped, 2 paused, 3 running. For an open file that is not busy these give 1100,
        // 1110 and 1011 in the second group: record, play, stop, pause.
        long playState;
        // 0xF grants every seek and 0x3 leaves out the frame steps; with 0x3, forward and rewind
        // are refused while running but allowed while paused.
        long seekCapabilities;
        long busy;
        BOOL saved;
        // In the recording column, 4 (capturing) allows pause and 5 (capture paused) allows
        // record, while stop is allowed in every row.
        long captureState;
        const char* fileAvailable;
        const char* recording;
    } cases[] = {
        {"picture and sound, stopped, every seek", 0x3, 1, 0xF, 0, TRUE, 1, "1111 1100 1111 1101 0010 1110",
         "0001 0010 0000 0001 0010 1110"},
        {"busy picture alone, running, unsaved, capture paused", 0x2, 3, 0xF, 1, FALSE, 5,
         "0001 1000 0000 1111 0011 1010", "0001 1010 0000 0001 0011 1010"},
        {"sound and captions, paused, no frame steps, capturing", 0x5, 2, 0x3, 0, TRUE, 4,
         "1110 1110 1111 1101 0000 1101", "0001 0011 0000 0001 0000 1101"},
        {"picture and sound, running, no frame steps, unsaved", 0x3, 3, 0x3, 0, FALSE, 1,
         "1111 1011 0011 1111 0010 1110", "0001 0010 0000 0001 0010 1110"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.situation);
        ScriptedPlayControl control;
        control.rendered = c.rendered;
        control.state = c.playState;
        control.seekCapabilities = c.seekCapabilities;
        control.busy = c.busy;
        control.relativePosition = 1234;
        Owner owner;
        owner.saved = c.saved;
        owner.captureState = c.captureState;
        CAudioRepNoFileAvailableState noFile(&control, &owner);
        CAudioRepFileAvailableState fileAvailable(&control, &owner);
        CAudioRepRecordingState recording(&control, &owner);
        // Without a file only CanOpen is true, whatever the control and the owner report, so one
        // string serves every row.
        EXPECT_EQ(Answers(noFile), "0000 0000 0000 0100 0000 0000");
        EXPECT_EQ(Answers(fileAvailable), c.fileAvailable);
        EXPECT_EQ(Answers(recording), c.recording);
        // The position probe puts the position back where it was.
        EXPECT_EQ(control.relativePosition, 1234);
    }
}

TEST(AudioReplacerStatesTest, AFailedControlQueryRaisesItsResult)
{
    ScriptedPlayControl control;
    control.rendered = 0x3;
    // The failure is planted in the seek capability query, and the exception must carry this same
    // result out of CanGoToStart.
    control.seekCapabilityResult = E_FAIL;
    Owner owner;
    CAudioRepFileAvailableState state(&control, &owner);
    try
    {
        state.CanGoToStart();
        ADD_FAILURE() << "no exception";
    }
    catch (const CVxHRFailedException& e)
    {
        EXPECT_EQ(e.GetHResult(), E_FAIL);
    }
}

TEST(AudioReplacerStatesTest, AStateHoldsOneReferenceOfTheControlItIsGiven)
{
    ScriptedPlayControl first;
    ScriptedPlayControl second;
    Owner owner;
    {
        // The inner block ends the state's life before that of the controls, so its last release
        // can still be counted.
        CAudioRepFileAvailableState state(&first, &owner);
        EXPECT_EQ(first.References(), 1);
        state.SetPlayControl(&second);
        EXPECT_EQ(first.References(), 0);
        EXPECT_EQ(second.References(), 1);
        // Setting the control already held must leave the count at 1, neither adding a reference
        // nor losing the one it has.
        state.SetPlayControl(&second);
        EXPECT_EQ(second.References(), 1);
    }
    EXPECT_EQ(second.References(), 0);
}

} // namespace
