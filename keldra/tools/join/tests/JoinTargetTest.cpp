// The join target's compressor lists and its placeholder file name on the real toolkit: "No
// Recompression" first and our encoder next, a choice written into the convert control and read
// back, a codec the list no longer shows giving way to entry 0, and a placeholder file never left
// in the current folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CMMAudioCompressorsOptionsProxy.h"
#include "CMMMediaTarget.h"
#include "CMMVideoCompressorsOptionsProxy.h"
#include "CaptureTestSupport.h"
#include "RefPtr.h"
#include "TempFolder.h"

namespace {

const char kPlaceholder[] = "VxMMJoinDummyFileName";

int IndexOfText(IVxEnumeration<CString>& choices, const char* text)
{
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        if (choices.GetText(i) == CString(text))
        {
            return i;
        }
    }
    return -1;
}

class JoinTargetTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterModules(); }
    ComApartment m_com{COINIT_APARTMENTTHREADED};
};

TEST_F(JoinTargetTest, CompressorListsStartWithNoRecompressionAndOurEncoderAndWriteTheChoice)
{
    RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
    RefPtr<CMMVideoCompressorsOptionsProxy> video = target->GetVideoCompressorsProxy();
    IVxEnumeration<CString>& choices = video->GetEnumeration();
    ASSERT_GE(choices.GetCount(), 2);
    EXPECT_EQ(choices.GetText(0), CString("No Recompression"));
    EXPECT_TRUE(choices.GetValue(0).IsEmpty());
    EXPECT_EQ(IndexOfText(choices, "Kova Screen Capture Encoder"), 1);
    EXPECT_EQ(video->GetSelected(), 0);

    video->Select(1);
    EXPECT_EQ(target->GetSelectedVideoCompressor(), choices.GetValue(1));
    EXPECT_EQ(video->GetSelected(), 1);

    // A codec the list no longer shows (gone since the list was filled) gives way to entry 0.
    choices.RemoveAt(1);
    EXPECT_EQ(video->GetSelected(), 0);
    EXPECT_TRUE(target->GetSelectedVideoCompressor().IsEmpty());

    RefPtr<CMMAudioCompressorsOptionsProxy> audio = target->GetAudioCompressorsProxy();
    EXPECT_EQ(audio->GetEnumeration().GetText(0), CString("No Recompression"));
    target->SelectAudioCompressor(CString());
    EXPECT_TRUE(target->GetSelectedAudioCompressor().IsEmpty());
    EXPECT_EQ(audio->GetSelected(), 0);
}

TEST_F(JoinTargetTest, ThePlaceholderNameNeverStaysInTheCurrentFolder)
{
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    const TempFolder folder("join placeholder");
    SetCurrentDirectoryA(folder.Path().c_str());
    {
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        target->HasFormatPage();
        EXPECT_EQ(GetFileAttributesA(kPlaceholder), INVALID_FILE_ATTRIBUTES);
        // A toolkit that left a file of that name: the target takes it away when it goes.
        HANDLE left = CreateFileA(kPlaceholder, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(left, INVALID_HANDLE_VALUE);
        CloseHandle(left);
    }
    EXPECT_EQ(GetFileAttributesA(kPlaceholder), INVALID_FILE_ATTRIBUTES);
    SetCurrentDirectoryA(previous);
}

} // namespace
