// The driver's settings dialog, driven from a second thread as a user would,
// and its effect on a compression run.
#include "RessikTestDriver.h"
#include "ScrCodecState.h"
#include "ScrTestPictures.h"
#include "WaitUntil.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {
// What the simulated user does in the dialog.
struct DialogInput
{
    // Null leaves the edit alone, while an empty string clears it.
    const char* spacingText;
    int quality; // 0 leaves the trackbar alone
    int button;
    std::string spacingShown; // the edit's text after typing, read back
    // Set by the user thread and read only after that thread has been joined, so it needs no lock.
    bool found = false;
};

HWND FindDialog(const char* caption)
{
    // The dialog is shown once it has initialised its controls.
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            // Looked up again on each poll, since the window may not exist yet. #32770 is the
            // system's window class for dialogs.
            dialog = FindWindowA("#32770", caption);
            return dialog != nullptr && IsWindowVisible(dialog);
        },
        5000);
    // The wait may also end by running out of time with a window that exists but is still hidden,
    // so both conditions are tested again.
    return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

void ActOnDialog(DialogInput* input)
{
    const HWND dialog = FindDialog("Kova Screen Capture Encoder Settings");
    if (!dialog)
        return;
    input->found = true;
    if (input->spacingText)
    {
        // SendMessage returns once the dialog's thread has handled the new text, so the text read
        // back next already includes any correction the dialog made, such as 400 turned into 150.
        SendMessageA(GetDlgItem(dialog, 1127), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(input->spacingText));
        char text[32] = {};
        GetWindowTextA(GetDlgItem(dialog, 1127), text, sizeof text);
        input->spacingShown = text;
    }
    if (input->quality)
    {
        const HWND slider = GetDlgItem(dialog, 1050);
        SendMessageA(slider, TBM_SETPOS, TRUE, input->quality);
        // TBM_SETPOS moves the thumb without telling the parent, so the notification that ends a
        // user's drag is sent by hand.
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    }
    SendMessageA(GetDlgItem(dialog, input->button), BM_CLICK, 0, 0);
}

// Runs ICConfigure while a second thread plays the user.
LRESULT Configure(HIC hic, DialogInput* input)
{
    // The thread has to start first, because ICConfigure does not return until the dialog closes.
    // Joining it before returning makes the input's results complete for the caller.
    std::thread user(ActOnDialog, input);
    const LRESULT result = ICConfigure(hic, nullptr);
    user.join();
    return result;
}

SCR_CODEC_STATE State(HIC hic)
{
    SCR_CODEC_STATE state{};
    ICGetState(hic, &state, sizeof state);
    return state;
}
} // namespace

TEST(RessikConfigDlg, OkStoresTheValuesAndClampsTheSpacing)
{
    RessikTestDriver::Instance();
    // Neither value matches what a case below expects, so a dialog that stored nothing would be
    // noticed.
    WriteCodecKey(10, 2);
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);

    struct Case
    {
        const char* typed;
        const char* shown;
        int32_t spacing;
    };
    // Too large a number is cut to 150, and text without a number becomes 0. The edit shows the
    // corrected value before OK is pressed.
    const Case cases[] = {{"25", "25", 25}, {"400", "150", 150}, {"abc", "0", 0}, {"", "0", 0}};
    int quality = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        DialogInput input{c.typed, quality, IDOK, {}};
        EXPECT_EQ(Configure(hic, &input), ICERR_OK);
        ASSERT_TRUE(input.found);
        EXPECT_EQ(input.spacingShown, c.shown);
        EXPECT_EQ(State(hic).keyFrameSpacing, c.spacing);
        EXPECT_EQ(State(hic).qFactor, quality);
        // Read while the instance is still open, so it is OK that stored the values and not the
        // closing of this instance.
        DWORD stored = 0;
        ASSERT_TRUE(ReadCodecKey("KeyFrameSpacing", &stored));
        EXPECT_EQ(stored, static_cast<DWORD>(c.spacing));
        ASSERT_TRUE(ReadCodecKey("QFactor", &stored));
        EXPECT_EQ(stored, static_cast<DWORD>(quality));
        ++quality;
    }
    ICClose(hic);
}

TEST(RessikConfigDlg, CancelKeepsTheStoredSettingsInPlaceOfTheState)
{
    RessikTestDriver::Instance();
    WriteCodecKey(12, 5);
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    // Three distinct pairs are in play: 12 and 5 stored, 77 and 8 in the instance, 99 and 9 typed.
    // Ending with 12 and 5 shows that Cancel drops the typed values and also reloads the stored
    // ones over the state.
    SCR_CODEC_STATE state{77, 8};
    ICSetState(hic, &state, sizeof state);
    DialogInput input{"99", 9, IDCANCEL, {}};
    EXPECT_EQ(Configure(hic, &input), ICERR_OK);
    ASSERT_TRUE(input.found);
    EXPECT_EQ(State(hic).keyFrameSpacing, 12);
    EXPECT_EQ(State(hic).qFactor, 5);
    DWORD stored = 0;
    ASSERT_TRUE(ReadCodecKey("KeyFrameSpacing", &stored));
    EXPECT_EQ(stored, 12u);
    ICClose(hic);
}

// Lowering the spacing below the frames coded since the last key frame, in
// the middle of a run, must bring key frames back rather than end them.
TEST(RessikConfigDlg, LoweringTheSpacingMidRunKeepsKeyFramesComing)
{
    RessikTestDriver::Instance();
    WriteCodecKey(100, 2);
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    const ScrTestPictures pictures(40, 20);
    BITMAPINFOHEADER in = RgbHeader(40, 20);
    std::vector<uint8_t> format(ICCompressGetFormatSize(hic, &in));
    auto* out = reinterpret_cast<BITMAPINFOHEADER*>(format.data());
    ASSERT_EQ(ICCompressGetFormat(hic, &in, out), ICERR_OK);
    ASSERT_EQ(ICCompressBegin(hic, &in, out), ICERR_OK);
    std::vector<uint8_t> buffer(ICCompressGetSize(hic, &in, out));
    // Codes one frame without asking for a key frame and tells whether the driver flagged it as
    // one.
    auto compress = [&](int i) {
        std::vector<uint8_t> picture = pictures.Frame(i);
        DWORD flags = 0, ckid = 0;
        ICCompress(hic, 0, out, buffer.data(), &in, picture.data(), &ckid, &flags, i, 0, 0, nullptr, nullptr);
        return (flags & AVIIF_KEYFRAME) != 0;
    };
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(compress(i), i == 0) << i;

    // By now 29 difference frames have followed key frame 0, far more than the new spacing of 5.
    // Frame 30 must therefore be a key frame at once, then 36 and 42, with five difference frames
    // between them.
    DialogInput input{"5", 0, IDOK, {}};
    EXPECT_EQ(Configure(hic, &input), ICERR_OK);
    ASSERT_TRUE(input.found);
    for (int i = 30; i < 45; ++i)
        EXPECT_EQ(compress(i), (i - 30) % 6 == 0) << i;
    ICCompressEnd(hic);
    ICClose(hic);
}

TEST(RessikConfigDlg, AboutBoxShowsAndCloses)
{
    RessikTestDriver::Instance();
    HIC hic = ICOpen(ICTYPE_VIDEO, kKscr, ICMODE_COMPRESS);
    ASSERT_NE(hic, nullptr);
    bool found = false;
    // ICAbout blocks until its box is closed, so the closing click comes from a second thread;
    // found is read after the join.
    std::thread user([&found] {
        const HWND dialog = FindDialog("Kova Screen Capture Codec");
        if (!dialog)
            return;
        found = true;
        SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(ICAbout(hic, nullptr), static_cast<DWORD>(ICERR_OK));
    user.join();
    EXPECT_TRUE(found);
    ICClose(hic);
}
