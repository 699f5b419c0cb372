// Damaged media files through the program, as a user meets them: each file of the shared damaged
// set (pictures larger than their frames, an OpenDML index named many times, an overflowing
// duration, backwards ASF times, a zero block alignment, a cut file, a chunk past the end) is
// listed in the worklist and gets its thumbnail made, is played, is shown in File Information and
// is probed by Join's source check (8-bit pictures whose header claims 26000 x 27000 pixels over
// empty frames among them). A refused file ends in the program's own texts (no picture,
// "Can't play file...", "A file appeared to be incomplete."), nothing crashes, the process never
// commits 300 MB, and the file's bytes are as they were. Valid pictures with colour masks, offered
// as uncompressed RGB, and a run-length picture list with their picture and play; 16-bit pictures
// of four coloured blocks (5-5-5 plain and with its masks, 5-6-5) show their blocks in their
// colours in the thumbnail and on the screen in the player; so do 8-bit pictures of four blocks in
// a V5 header, run-length coded, and with palette changes, whose pictures after a valid change
// show its colours and whose File Information counts the pictures alone. A colour table outside
// its format block is refused alike by the thumbnail, the player, File Information and Join's
// check; raw pixels under a run-length header get no thumbnail and the player's refusal.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The frame first: the capture support brings the DirectShow headers, whose macros would rewrite
// the framework's window class.
#include "FrameFixture.h"

#include "AviTestPlans.h"
#include "CVxException.h"
#include "CVxMemMappedRGBBmp.h"
#include "DialogDriver.h"
#include "FileInfoResources.h"
#include "JoinSourceChecks.h"
#include "PlayerResources.h"
#include "ProcessMemory.h"
#include "TestMediaTypes.h"
#include "VxBitmapRecord.h"
#include "WaitUntil.h"
#include "WindowPixels.h"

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
    // 8-bit pictures whose colour table lies outside the format block where the header's size
    // places it: far past it (the platform's renderer read from there and ended the program),
    // just past it, and a table of 4 entries where the header implies 256.
    {"palette-header-size-0xffffffff.avi", false, false, false},
    {"palette-header-size-2000.avi", false, false, false},
    {"palette-short-table.avi", false, false, false},
    // An 8-bit picture of 26000 x 27000 over empty frames: with a palette change the toolkit would
    // decode it to a 24-bit picture of 2 GB from its 700 MB of indexes; without, the thumbnail's
    // and the player's 24-bit pictures would take 2 GB.
    {"huge-palette-picture-26000x27000.avi", false, false, false},
    {"huge-picture-8bit-26000x27000-empty-frames.avi", false, false, false},
    // Raw 8-bit pixels under a run-length header: its headers read, its pictures cannot be
    // decoded.
    {"rle8-raw-pixels.avi", false, true, false},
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

// The text of the program's error for the call, or "(none)" when it ended without one, while the
// driver, started here, drives the dialogs the call shows; `driven` is what the driver's finish
// says.
template <class Call>
std::string ErrorWhileDriven(Call call, DialogDriver& driver, std::string& driven)
{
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
    driven = driver.Finish();
    return text;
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
    std::string driven;
    return ErrorWhileDriven(call, driver, driven);
}

// Valid pictures, each frame one red: with colour masks (a 5-6-5 one among them whose header
// promises an optimising table that is not there), and the run-length control, which the toolkit
// decodes itself (Wine's AVI decompressor filter starts the platform's run-length codec with the
// stream's own run-length format as the output format, which the codec refuses, so no frame left
// it): listed with their picture, played, shown in File Information.
const char* const kRedPictureFiles[] = {
    "rgb565-bitfields.avi", "rgb565-bitfields-dib.avi",          "rgb16-bitfields-no-masks.avi",
    "rgb32-bitfields.avi",  "rgb565-promised-table-missing.avi", "rle8-control.avi",
};

// Whether the picture's centre (24-bit rows, bottom-up) is red.
bool RedAtCentre(const CVxMemMappedRGBBmp& bitmap)
{
    const CSize size = bitmap.GetSize();
    const ULONGLONG stride = VxBitmapRowSize(static_cast<ULONGLONG>(size.cx));
    const BYTE* pixel = bitmap.GetPixels() + (size.cy - 1 - size.cy / 2) * stride + (size.cx / 2) * 3;
    return pixel[2] > 200 && pixel[1] < 60 && pixel[0] < 60;
}

// 16-bit pictures of four blocks, red, green, blue and white from the top left, as the toolkit's
// AVI writer stores them: 5-5-5 as plain BI_RGB and as BI_BITFIELDS with its masks, and 5-6-5.
struct SixteenBitPicture
{
    const char* name;
    const GUID* subtype;
    DWORD compression;
    DWORD masks[3];
};
const SixteenBitPicture kSixteenBitPictures[] = {
    {"blocks-rgb555.avi", &MEDIASUBTYPE_RGB555, BI_RGB, {0x7C00, 0x03E0, 0x001F}},
    {"blocks-rgb555-bitfields.avi", &MEDIASUBTYPE_RGB555, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}},
    {"blocks-rgb565-bitfields.avi", &MEDIASUBTYPE_RGB565, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
};
const long kBlocksWidth = 64;
const long kBlocksHeight = 48;
// The blocks' colours as 0xRRGGBB: top left, top right, bottom left, bottom right.
using BlockColours = std::vector<DWORD>;
const BlockColours kBlockColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// The colours a palette change gives them: cyan, magenta, yellow and black.
const BlockColours kChangedColours = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};

// Valid 8-bit pictures of the four blocks (entries 1 to 4 of their colour table), the colours of
// their first picture (the thumbnail's) and their last (held on the screen once played), and
// their frame counts: a V5 header with the table after it; a palette change between two frames
// that sets the blocks' own colours again, and one after frame 5 of 10 that gives them new
// colours, neither of them a frame; a change before the first frame followed by two damaged ones,
// which are skipped; and run-length blocks, a key frame and two frames that change nothing. File
// Information names how the file stores them, 8-bit, however they are played.
struct PalettisedPicture
{
    const char* name;
    BlockColours first;
    BlockColours last;
    const char* frames;
    const char* compression;
};
const PalettisedPicture kPalettisedPictures[] = {
    {"palette-v5-header.avi", kBlockColours, kBlockColours, "3", "RGB"},
    {"palette-change.avi", kBlockColours, kBlockColours, "2", "RGB"},
    {"palette-change-after-frame-5.avi", kBlockColours, kChangedColours, "10", "RGB"},
    {"palette-change-damaged.avi", kChangedColours, kChangedColours, "10", "RGB"},
    {"rle8-blocks.avi", kBlockColours, kBlockColours, "3", "RLE8"},
};

// A full-scale colour (each channel 0 or 0xFF) packed at the masks.
WORD PackedPixel(DWORD colour, const DWORD masks[3])
{
    const DWORD channels[] = {colour & 0xFF0000, colour & 0x00FF00, colour & 0x0000FF};
    WORD pixel = 0;
    for (int i = 0; i < 3; ++i)
        pixel |= static_cast<WORD>(channels[i] != 0 ? masks[i] : 0);
    return pixel;
}

// Records the blocks, a second of 15 frames, through the toolkit's AVI writer.
HRESULT WriteBlocksAvi(const SixteenBitPicture& picture, const std::wstring& path)
{
    TestStreamPlan plan;
    const REFERENCE_TIME frameTime = 666666;
    const DWORD* masks = picture.compression == BI_BITFIELDS ? picture.masks : nullptr;
    HRESULT hr = MakeVideoType(&plan.type, *picture.subtype, 16, picture.compression, kBlocksWidth, kBlocksHeight,
                               frameTime, masks);
    if (FAILED(hr))
        return hr;
    const long stride = (kBlocksWidth * 2 + 3) & ~3;
    plan.samples = 15;
    plan.bufferSize = stride * kBlocksHeight;
    plan.fill = [picture, stride](int, BYTE* data, long) {
        // Rows bottom-up: the first rows are the lower blocks.
        for (long y = 0; y < kBlocksHeight; ++y)
        {
            WORD* row = reinterpret_cast<WORD*>(data + y * stride);
            for (long x = 0; x < kBlocksWidth; ++x)
                row[x] = PackedPixel(kBlockColours[(y < kBlocksHeight / 2 ? 2 : 0) + (x < kBlocksWidth / 2 ? 0 : 1)],
                                     picture.masks);
        }
        return stride * kBlocksHeight;
    };
    plan.start = [frameTime](int n) { return n * frameTime; };
    plan.stop = [frameTime](int n) { return (n + 1) * frameTime; };
    return RecordAvi({plan}, path);
}

// Whether a shown colour is the full-scale colour: each channel near 0 or near 0xFF.
bool IsColour(DWORD shown, DWORD colour)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const DWORD channel = (shown >> shift) & 0xFF;
        if (((colour >> shift) & 0xFF) != 0 ? channel < 200 : channel > 60)
            return false;
    }
    return true;
}

// The colours at the centres of the picture's four blocks in a window's client area, as the
// screen shows them.
std::vector<DWORD> BlockColoursShown(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const std::vector<DWORD> pixels = ClientPixels(window, true);
    std::vector<DWORD> colours;
    for (int block = 0; block < 4; ++block)
    {
        const long x = client.right * (block % 2 == 0 ? 1 : 3) / 4;
        const long y = client.bottom * (block / 2 == 0 ? 1 : 3) / 4;
        const size_t at = static_cast<size_t>(y) * client.right + x;
        colours.push_back(at < pixels.size() ? pixels[at] : 0);
    }
    return colours;
}

bool AreBlockColours(const std::vector<DWORD>& colours, const BlockColours& expected)
{
    for (size_t i = 0; i < colours.size(); ++i)
        if (!IsColour(colours[i], expected[i]))
            return false;
    return colours.size() == 4;
}

std::string ColoursText(const std::vector<DWORD>& colours)
{
    std::string text;
    char one[16];
    for (DWORD colour : colours)
    {
        snprintf(one, sizeof one, "%06lX ", static_cast<unsigned long>(colour));
        text += one;
    }
    return text;
}

// The bitmap's colours at the centres of the four blocks (24-bit rows, bottom-up).
std::vector<DWORD> BlockColoursOf(const CVxMemMappedRGBBmp& bitmap)
{
    const CSize size = bitmap.GetSize();
    const ULONGLONG stride = VxBitmapRowSize(static_cast<ULONGLONG>(size.cx));
    std::vector<DWORD> colours;
    for (int block = 0; block < 4; ++block)
    {
        const long x = size.cx * (block % 2 == 0 ? 1 : 3) / 4;
        const long y = size.cy * (block / 2 == 0 ? 1 : 3) / 4;
        const BYTE* pixel = bitmap.GetPixels() + (size.cy - 1 - y) * stride + x * 3;
        colours.push_back(static_cast<DWORD>(pixel[2]) << 16 | pixel[1] << 8 | pixel[0]);
    }
    return colours;
}

class DamagedMediaTest : public FrameFixture
{
protected:
    // The item's thumbnail shows the four blocks in the first picture's colours, and the player,
    // the item played from the worklist, comes to show them in the last picture's.
    void ExpectBlocksListedAndPlayed(int item, const BlockColours& first = kBlockColours,
                                     const BlockColours& last = kBlockColours);
};

void DamagedMediaTest::ExpectBlocksListedAndPlayed(int item, const BlockColours& first, const BlockColours& last)
{
    Worklist().UpdateThumbnail(item);
    const RefPtr<CVxMemMappedRGBBmp> thumbnail = Worklist().GetItem(item)->GetThumbnail();
    ASSERT_FALSE(thumbnail->IsEmpty());
    EXPECT_TRUE(AreBlockColours(BlockColoursOf(*thumbnail), first))
        << "thumbnail " << ColoursText(BlockColoursOf(*thumbnail));

    // Played from the worklist: the player shows the blocks in their colours, and no box about a
    // missing codec comes (were one to come, the player behind it is closed too).
    std::string box;
    std::vector<DWORD> shown;
    bool played = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            HWND video = w.Item(IDC_MMPLAYER_VIDEO_WINDOW);
            if (video == nullptr)
            {
                box = w.Text(0xFFFF);
                HWND player = GetWindow(w.Handle(), GW_OWNER);
                w.Close();
                PostMessageA(player, WM_CLOSE, 0, 0);
                return;
            }
            played = WaitUntil(
                [&] {
                    shown = BlockColoursShown(video);
                    return AreBlockColours(shown, last);
                },
                kDialogMs);
            w.Close();
        },
        std::string(), kDialogMs);
    std::string driven;
    EXPECT_EQ("(none)", ErrorWhileDriven([&] { Worklist().GetItem(item)->PlayNormalSize(nullptr); }, driver, driven));
    EXPECT_EQ("", driven);
    EXPECT_EQ("", box);
    EXPECT_TRUE(played) << "shown: " << ColoursText(shown);
}

TEST_F(DamagedMediaTest, SixteenBitPicturesPlayFromTheWorklistInTheirColours)
{
    for (const SixteenBitPicture& picture : kSixteenBitPictures)
    {
        SCOPED_TRACE(picture.name);
        const std::string name = picture.name;
        ASSERT_HRESULT_SUCCEEDED(WriteBlocksAvi(picture, m_folder.WideFile(std::wstring(name.begin(), name.end()))));
        Worklist().AddFile(m_folder.Path().c_str(), picture.name);
        ExpectBlocksListedAndPlayed(Worklist().GetCount() - 1);
    }
}

// The thumbnail, the player and File Information read an 8-bit picture's colour table from the
// same place: a V5 header's table, after its 124 bytes, gives the blocks' colours in both; a
// palette change neither makes the file unplayable nor counts as a frame, and the pictures after
// a valid one show its colours, on the screen and in the thumbnail; a run-length picture shows
// its blocks.
TEST_F(DamagedMediaTest, PalettisedPicturesListPlayAndCountTheirFramesInTheirColours)
{
    for (const PalettisedPicture& picture : kPalettisedPictures)
    {
        SCOPED_TRACE(picture.name);
        const std::string original = std::string(KOVA_DAMAGED_MEDIA_DIR) + picture.name;
        ASSERT_TRUE(::CopyFileA(original.c_str(), PathOf(picture.name), FALSE)) << original;
        Worklist().AddFile(m_folder.Path().c_str(), picture.name);
        const int item = Worklist().GetCount() - 1;
        ExpectBlocksListedAndPlayed(item, picture.first, picture.last);

        std::string frames;
        std::string compression;
        std::string sampleSize;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                // The video page, second of the sheet's three.
                ::SendMessageA(w.Handle(), PSM_SETCURSEL, 1, 0);
                frames = w.Text(IDC_MMFILEINFO_FRAME_COUNT);
                compression = w.Text(IDC_MMFILEINFO_VIDEO_COMPRESSION);
                sampleSize = w.Text(IDC_MMFILEINFO_VIDEO_SAMPLE_SIZE);
                w.Close();
            },
            "File Information", kDialogMs);
        std::string driven;
        EXPECT_EQ("(none)",
                  ErrorWhileDriven([&] { Worklist().GetItem(item)->ShowProperties(nullptr); }, driver, driven));
        EXPECT_EQ("", driven);
        EXPECT_EQ(picture.frames, frames);
        EXPECT_EQ(picture.compression, compression);
        EXPECT_EQ("8 Bit", sampleSize);
    }
}

TEST_F(DamagedMediaTest, RedPicturesListWithTheirPicturePlayAndShowTheirInformation)
{
    for (const char* name : kRedPictureFiles)
    {
        SCOPED_TRACE(name);
        const std::string original = std::string(KOVA_DAMAGED_MEDIA_DIR) + name;
        const CString path = PathOf(name);
        ASSERT_TRUE(::CopyFileA(original.c_str(), path, FALSE)) << original;
        Worklist().AddFile(m_folder.Path().c_str(), name);
        const int item = Worklist().GetCount() - 1;

        Worklist().UpdateThumbnail(item);
        const RefPtr<CVxMemMappedRGBBmp> thumbnail = Worklist().GetItem(item)->GetThumbnail();
        ASSERT_FALSE(thumbnail->IsEmpty());
        EXPECT_TRUE(RedAtCentre(*thumbnail));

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
