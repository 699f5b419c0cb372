// Damaged media files through the program, as a user meets them: each file of the shared damaged
// set (pictures larger than their frames, an OpenDML index named many times, an overflowing
// duration, backwards ASF times, a zero block alignment, a cut file, a chunk past the end) is
// listed in the worklist and gets its thumbnail made, is played, is shown in File Information and
// is probed by Join's source check. A refused file ends in the program's own texts (no picture,
// "Can't play file...", "A file appeared to be incomplete."), nothing crashes, the process never
// commits 300 MB, and the file's bytes are as they were. Valid pictures with colour masks, offered as uncompressed RGB, list
// with their picture and play.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "CVxException.h"
#include "CVxMemMappedRGBBmp.h"
#include "DialogDriver.h"
#include "JoinSourceChecks.h"
#include "ProcessMemory.h"
#include "VxBitmapRecord.h"

namespace {

// The worklist lists the program's target formats: the damaged WAV file is the toolkit's alone.
struct DamagedFile
{
    const char* name;
    // What is left of a cut file is a short recording: it gets its picture, plays and is read.
    bool playable;
    // An OpenDML index named many times is read once: what the index holds is then a file that
    // File Information and Join's check read.
    bool readable;
    // Whether it plays depends on the machine's own splitters (one machine's Wine plays the
    // repeated-index file, another's refuses it): either the player or the program's error.
    bool playingVaries;
};
const DamagedFile kDamagedFiles[] = {
    {"huge-picture-30000x30000.avi", false, false, false},
    {"huge-picture-21845x65536.avi", false, false, false},
    {"opendml-repeated-index.avi", false, true, true},
    {"overflowing-duration.avi", false, false, false},
    {"backwards-times.asf", false, false, false},
    {"zero-block-align.avi", false, false, false},
    {"truncated.avi", true, true, false},
    {"chunk-past-end.avi", false, false, false},
    // 16-bit colour masks no RGB subtype has.
    {"rgb16-bitfields-odd-masks.avi", false, false, false},
    // Screen-codec pictures no screen gives, over frames of garbage.
    {"screen-codec-16384x16384.avi", false, false, false},
    {"screen-codec-23000x23000.avi", false, false, false},
    // Screen-codec pictures of screen sides whose decoded picture passes 256 MB, in AVI and ASF.
    {"screen-codec-16384x5462.avi", false, false, false},
    {"screen-codec-10923x8192.avi", false, false, false},
    {"screen-codec-10922x8192.asf", false, false, false},
    // Of 120 picture streams the player plays the first.
    {"huge-stream-count.avi", true, true, false},
};
// What the process may commit at most while a damaged file is listed, played and read: a header
// claiming a huge picture must not size buffers.
const SIZE_T kMostCommittedBytes = SIZE_T{300} * 1024 * 1024;
const char kCannotPlay[] = "Can't play file.\nFile may be invalid, corrupted, or the required codecs is not installed.";
// How long a dialog the damaged file should never bring gets to show before the case goes on.
const DWORD kNoDialogMs = 3000;
// How long the player or File Information may take to show where the file brings it: the driver
// that closes it must still be waiting then, or the call never returns (under emulation on a
// loaded machine the player took longer than the short wait above).
const DWORD kDialogMs = 120000;

std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of the program's error for the call, or "(none)" when it ended without one. Any
// dialog the call shows within `dialogMs` (the player or the sheet on the damaged file) is closed
// and named.
template <class Call>
std::string ErrorOf(Call call, std::string& shown, DWORD dialogMs)
{
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            shown = w.Caption();
            w.Close();
        },
        std::string(), dialogMs);
    driver.Start();
    std::string text = "(none)";
    try
    {
        call();
    }
    catch (const CVxException& error)
    {
        text = error.GetText();
    }
    driver.Finish();
    return text;
}

// Valid pictures with colour masks (each frame one red) and the run-length control: listed with
// their picture, played, shown in File Information.
struct PictureFile
{
    const char* name;
    // Whether the worklist gets its picture. Not the run-length control under Wine: the platform's
    // run-length codec decodes its frames (to 8, 16, 24 and 32 bits), but Wine's AVI decompressor
    // filter starts the codec with the stream's own run-length format as the output format, which
    // the codec refuses (ICERR_BADFORMAT), so no frame leaves the decompressor in any graph.
    bool thumbnail;
};
const PictureFile kMaskedPictureFiles[] = {
    {"rgb565-bitfields.avi", true}, {"rgb565-bitfields-dib.avi", true}, {"rgb16-bitfields-no-masks.avi", true},
    {"rgb32-bitfields.avi", true},  {"rle8-control.avi", false},
};

// Whether the picture's centre (24-bit rows, bottom-up) is red.
bool RedAtCentre(const CVxMemMappedRGBBmp& bitmap)
{
    const CSize size = bitmap.GetSize();
    const ULONGLONG stride = VxBitmapRowSize(static_cast<ULONGLONG>(size.cx));
    const BYTE* pixel = bitmap.GetPixels() + (size.cy - 1 - size.cy / 2) * stride + (size.cx / 2) * 3;
    return pixel[2] > 200 && pixel[1] < 60 && pixel[0] < 60;
}

class DamagedMediaTest : public FrameFixture
{
};

TEST_F(DamagedMediaTest, PicturesWithColourMasksListWithTheirPicturePlayAndShowTheirInformation)
{
    for (const PictureFile& file : kMaskedPictureFiles)
    {
        const char* name = file.name;
        SCOPED_TRACE(name);
        const std::string original = std::string(KOVA_DAMAGED_MEDIA_DIR) + name;
        const CString path = PathOf(name);
        ASSERT_TRUE(::CopyFileA(original.c_str(), path, FALSE)) << original;
        Worklist().AddFile(m_folder.Path().c_str(), name);
        const int item = Worklist().GetCount() - 1;

        Worklist().UpdateThumbnail(item);
        const RefPtr<CVxMemMappedRGBBmp> thumbnail = Worklist().GetItem(item)->GetThumbnail();
        EXPECT_EQ(file.thumbnail, !thumbnail->IsEmpty());
        if (!thumbnail->IsEmpty())
        {
            EXPECT_TRUE(RedAtCentre(*thumbnail));
        }

        std::string shown;
        EXPECT_EQ("(none)", ErrorOf([&] { Worklist().GetItem(item)->PlayNormalSize(nullptr); }, shown, kDialogMs));
        EXPECT_FALSE(shown.empty()) << "no player";
        shown.clear();
        EXPECT_EQ("(none)", ErrorOf([&] { Worklist().GetItem(item)->ShowProperties(nullptr); }, shown, kDialogMs));
        EXPECT_EQ("File Information", shown);
    }
}

TEST_F(DamagedMediaTest, EachDamagedFileEndsInTheProgramsErrorWithoutACrashAndIsNotWritten)
{
    for (const DamagedFile& file : kDamagedFiles)
    {
        const char* name = file.name;
        SCOPED_TRACE(name);
        const std::string original = std::string(KOVA_DAMAGED_MEDIA_DIR) + name;
        const std::vector<char> before = FileBytes(original);
        ASSERT_FALSE(before.empty()) << "no damaged file " << original;
        // Listed from a folder of the case, so nothing the program writes beside it can reach
        // the shared file.
        const CString path = PathOf(name);
        ASSERT_TRUE(::CopyFileA(original.c_str(), path, FALSE));
        Worklist().AddFile(m_folder.Path().c_str(), name);
        const int item = Worklist().GetCount() - 1;
        PeakCommitWatch commit;

        // The thumbnail: made at once, no picture (the list keeps its placeholder).
        Worklist().UpdateThumbnail(item);
        EXPECT_EQ(!file.playable, Worklist().GetItem(item)->GetThumbnail()->IsEmpty() != FALSE);

        std::string shown;
        const std::string played = ErrorOf([&] { Worklist().GetItem(item)->PlayNormalSize(nullptr); }, shown,
                                           file.playable || file.playingVaries ? kDialogMs : kNoDialogMs);
        if (file.playingVaries)
        {
            EXPECT_TRUE(played == "(none)" ? !shown.empty() : played == kCannotPlay && shown.empty())
                << played << "; player shown: " << shown;
        }
        else
        {
            EXPECT_EQ(file.playable ? "(none)" : kCannotPlay, played);
            EXPECT_EQ(file.playable, !shown.empty()) << "player shown: " << shown;
        }
        shown.clear();
        const std::string info = ErrorOf([&] { Worklist().GetItem(item)->ShowProperties(nullptr); }, shown,
                                         file.readable ? kDialogMs : kNoDialogMs);
        FileProbe probe;
        probe.wanted = kProbeVideoType | kProbeAudioType | kProbeFrameSize;
        std::string ignored;
        const std::string probeError = ErrorOf([&] { ProbeFile(path, probe); }, ignored, kNoDialogMs);
        if (file.readable)
        {
            EXPECT_EQ("File Information", shown);
            EXPECT_EQ("(none)", info);
            EXPECT_EQ("(none)", probeError);
        }
        else
        {
            // The toolkit's refusal of the file, in the program's text for it.
            EXPECT_EQ("", shown) << "File Information was shown";
            EXPECT_EQ("A file appeared to be incomplete.", info);
            EXPECT_EQ("A file appeared to be incomplete.", probeError) << "Join's check read the damaged file";
        }
        const SIZE_T peak = commit.Stop();
        EXPECT_LT(peak, kMostCommittedBytes) << "committed up to " << peak / (1024 * 1024) << " MB";
        EXPECT_TRUE(FileBytes(path.GetString()) == before) << "the listed file was written";
        EXPECT_TRUE(FileBytes(original) == before);
    }
}

} // namespace
