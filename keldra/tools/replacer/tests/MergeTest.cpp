// The merge of a narration into a recording, run by its progress prompt on the toolkit's real
// objects, over files of known streams written by the toolkit, so that what they hold never
// depends on how fast the machine was: a recording (KSCR pictures, 8-bit PCM sound) by its AVI
// mux and a 16-bit PCM narration of a tone by its WAV writer; and an 8-bit video whose palette
// changes, one of the shared damaged media files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CMMConversionPromptDlg.h"
#include "CMMNarrationMerge.h"
#include "ComApartment.h"
#include "KnownRecording.h"
#include "PictureBlocks.h"
#include "RefPtr.h"
#include "NarrationClips.h"
#include "ScriptedSampleTarget.h"
#include "SmallDisk.h"
#include "TempPath.h"
#include "VexoraCapture.h"

namespace {

const double kToneHz = 440.0;
const uint32_t kVids = 0x73646976;
const uint32_t kAuds = 0x73647561;

CString Ansi(const std::wstring& text)
{
    std::string bytes(text.size() * 2 + 1, '\0');
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0],
                                           static_cast<int>(bytes.size()), NULL, NULL);
    bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return CString(bytes.c_str());
}

std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& chunks)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& chunk : chunks)
        all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
}

// Whether nothing holds the file open any more.
bool IsFree(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

class MergeTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_clip = new TempPath(L"replacer-merge-clip.avi");
        s_narration = new TempPath(L"replacer-merge-narration.wav");
        ASSERT_TRUE(WriteKnownRecording(s_clip->Path(), KnownRecording()));
        ASSERT_TRUE(WriteKnownNarration(s_narration->Path(), 3.0, kToneHz));
    }
    static void TearDownTestSuite()
    {
        delete s_clip;
        delete s_narration;
        s_clip = s_narration = NULL;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_clip->Exists() && s_narration->Exists()) << "the fixtures were not written";
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                                  reinterpret_cast<void**>(m_writer.Receive())));
        m_merge.reset(new CMMNarrationMerge(m_writer.Get()));
        m_merge->SetMergeTempPath(Ansi(m_merged.Path()));
    }

    // The prompt as the replacer runs it: its result.
    INT_PTR RunPrompt(const std::wstring& video, const std::wstring& audio)
    {
        m_merge->SetVideoPath(Ansi(video));
        ConversionRequest request;
        request.video = Ansi(video);
        request.audio = Ansi(audio);
        request.owner = m_merge.get();
        CMMConversionPromptDlg prompt(nullptr);
        prompt.SetRequest(&request);
        prompt.SetTitle("Please wait...");
        return prompt.DoModal();
    }

    static TempPath* s_clip;
    static TempPath* s_narration;
    ComApartment m_com{COINIT_APARTMENTTHREADED};
    RefPtr<IVexoraConvert> m_writer;
    std::unique_ptr<CMMNarrationMerge> m_merge;
    TempPath m_merged{L"replacer-merge-KMMMergeTmp.avi"};
};

TempPath* MergeTest::s_clip = NULL;
TempPath* MergeTest::s_narration = NULL;

// The merged file: the recording's frames unchanged, then the narration's sound in place of the
// recording's, every byte of both.
void ExpectMergeOf(const std::wstring& merged, const std::wstring& clip, const std::wstring& narration)
{
    const std::vector<ClipStream> source = ReadClipStreams(clip);
    const std::vector<ClipStream> result = ReadClipStreams(merged);
    ASSERT_EQ(source.size(), 2u);
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(source[0].type, kVids);
    EXPECT_EQ(result[0].type, kVids);
    EXPECT_EQ(result[0].format, source[0].format);
    EXPECT_EQ(result[0].chunks.size(), source[0].chunks.size());
    EXPECT_TRUE(result[0].chunks == source[0].chunks) << "the picture frames differ from the recording's";

    const ClipSound sound = ReadWavSound(narration);
    ASSERT_FALSE(sound.data.empty());
    EXPECT_EQ(result[1].type, kAuds);
    EXPECT_NE(result[1].format, source[1].format) << "the recording's own sound was carried over";
    ASSERT_GE(result[1].format.size(), 16u);
    EXPECT_TRUE(std::equal(sound.format.begin(), sound.format.begin() + 16, result[1].format.begin()));
    const std::vector<uint8_t> merged_sound = Joined(result[1].chunks);
    EXPECT_EQ(merged_sound.size(), sound.data.size());
    EXPECT_TRUE(merged_sound == sound.data) << "the narration's sound differs";
    EXPECT_NEAR(ToneFrequency(result[1].format, merged_sound), kToneHz, kToneHz * 0.05);
}

TEST_F(MergeTest, PromptMergesTheRecordingsPictureWithTheNarrationsSoundIntoAFreeFile)
{
    ASSERT_EQ(RunPrompt(s_clip->Path(), s_narration->Path()), IDOK);
    ExpectMergeOf(m_merged.Path(), s_clip->Path(), s_narration->Path());
    EXPECT_TRUE(IsFree(m_merged.Path())) << "the merge file is still held";
    // The replacer's control writes the next merge as well.
    ASSERT_EQ(RunPrompt(s_clip->Path(), s_narration->Path()), IDOK);
    ExpectMergeOf(m_merged.Path(), s_clip->Path(), s_narration->Path());
}

// A video of 8-bit pictures of four blocks whose palette change after frame 5 of 10 gives them new
// colours (one of the shared damaged media files): the merge keeps every picture in the colours
// it has, the frames after the change in the new ones, as the 24-bit pictures the toolkit delivers
// for a picture whose colours change.
TEST_F(MergeTest, APaletteChangesColoursReachTheMergedPicturesAfterIt)
{
    const std::string damaged = KOVA_DAMAGED_MEDIA_DIR;
    const std::wstring video = std::wstring(damaged.begin(), damaged.end()) + L"palette-change-after-frame-5.avi";
    ASSERT_EQ(RunPrompt(video, s_narration->Path()), IDOK);
    const std::vector<ClipStream> result = ReadClipStreams(m_merged.Path());
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[0].type, kVids);
    ASSERT_GE(result[0].format.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, result[0].format.data(), sizeof(header));
    ASSERT_EQ(header.biBitCount, 24) << "the merged pictures are not the ones played";
    ASSERT_EQ(result[0].chunks.size(), 10u);
    const std::vector<uint32_t> blocks = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint32_t> changed = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};
    for (size_t frame = 0; frame < 10; ++frame)
    {
        EXPECT_EQ(Rgb24BlockColours(result[0].chunks[frame].data(), result[0].chunks[frame].size(), header.biWidth,
                                    header.biHeight),
                  frame < 5 ? blocks : changed)
            << "frame " << frame;
    }
}

TEST_F(MergeTest, InputsWithoutTheirTrackOrFileEndThePromptWithCancel)
{
    TempPath silentClip(L"replacer-merge-silent.avi");
    KnownRecording silent;
    silent.withSound = false;
    ASSERT_TRUE(WriteKnownRecording(silentClip.Path(), silent));
    const std::wstring missing = s_clip->Path() + L".missing.avi";
    const struct
    {
        const char* what;
        std::wstring video;
        std::wstring audio;
    } cases[] = {
        {"a video without a picture", s_narration->Path(), s_narration->Path()},
        {"a missing video", missing, s_narration->Path()},
        {"a missing narration", s_clip->Path(), missing},
        {"a narration without sound", s_clip->Path(), silentClip.Path()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunPrompt(c.video, c.audio), IDCANCEL);
        // A failed merge leaves the replacer's control able to merge again.
        ASSERT_EQ(RunPrompt(s_clip->Path(), s_narration->Path()), IDOK);
        ExpectMergeOf(m_merged.Path(), s_clip->Path(), s_narration->Path());
    }
}

TEST_F(MergeTest, VideoFileFormatIsTheMediaInformationsValueOfThePictureAndOneOnAnyFailure)
{
    const struct
    {
        std::wstring path;
        long format;
    } cases[] = {
        {s_clip->Path(), 0},
        {s_narration->Path(), 1},
        {s_clip->Path() + L".missing.avi", 1},
        {L"", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Ansi(c.path).GetString());
        m_merge->SetVideoPath(Ansi(c.path));
        EXPECT_EQ(m_merge->GetVideoFileFormat(), c.format);
    }
}

TEST_F(MergeTest, ASampleHeldBackLongerThanOneWaitStillReachesTheMerge)
{
    // The third frame of the recording comes 3.5 s late, while its reader still runs.
    ASSERT_GE(ReadClipStreams(s_clip->Path()).at(0).chunks.size(), 8u) << "too few frames to keep the reader running";
    const SlowSampleTargets slow(3, 3500);
    ASSERT_TRUE(slow.Registered());
    ASSERT_EQ(RunPrompt(s_clip->Path(), s_narration->Path()), IDOK);
    EXPECT_GE(slow.TimedOutWaits(), 1) << "no wait of the merge timed out";
    ExpectMergeOf(m_merged.Path(), s_clip->Path(), s_narration->Path());
}

TEST_F(MergeTest, ARecordingCutInAChunkGivesAMergeOfItsCompleteFrames)
{
    // The cut falls in the middle of the tenth of twenty chunks; a picture the recording dropped
    // before it stays there as an empty chunk, which the merge keeps at its time.
    const struct
    {
        const char* name;
        std::vector<int> dropped;
    } rows[] = {{"every picture recorded", {}}, {"a picture dropped before the cut", {4}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TempPath clip(L"replacer-merge-whole.avi");
        KnownRecording recording;
        recording.dropped = row.dropped;
        ASSERT_TRUE(WriteKnownRecording(clip.Path(), recording));
        const std::vector<ClipStream> source = ReadClipStreams(clip.Path());
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(std::count_if(source[0].chunks.begin(), source[0].chunks.end(),
                                [](const std::vector<uint8_t>& chunk) { return chunk.empty(); }),
                  static_cast<std::ptrdiff_t>(row.dropped.size()));
        TempPath cut(L"replacer-merge-cut.avi");
        const int complete = CopyCutInAVideoChunk(clip.Path(), cut.Path());
        ASSERT_EQ(complete, recording.frames / 2);
        ASSERT_EQ(RunPrompt(cut.Path(), s_narration->Path()), IDOK);
        const std::vector<ClipStream> result = ReadClipStreams(m_merged.Path());
        ASSERT_EQ(result.size(), 2u);
        ASSERT_EQ(result[0].chunks.size(), static_cast<size_t>(complete));
        EXPECT_TRUE(std::equal(result[0].chunks.begin(), result[0].chunks.end(), source.at(0).chunks.begin()));
        EXPECT_TRUE(Joined(result[1].chunks) == ReadWavSound(s_narration->Path()).data);
    }
}

TEST_F(MergeTest, AMergeFileThatRunsOutOfRoomEndsThePromptWithCancelAndTheNextMergeRuns)
{
    const std::wstring disk = SmallDiskFolder();
    if (disk.empty())
        GTEST_SKIP() << "the session has no small file system (no mount is allowed here)";
    const std::wstring full = disk + L"\\KMMMergeTmp.avi";
    {
        // Room for far less than the merge.
        const DiskFiller filler(disk, 16 * 1024);
        m_merge->SetMergeTempPath(Ansi(full));
        EXPECT_EQ(RunPrompt(s_clip->Path(), s_narration->Path()), IDCANCEL);
    }
    // The failed merge let go of its file.
    EXPECT_TRUE(DeleteFileW(full.c_str()));
    m_merge->SetMergeTempPath(Ansi(m_merged.Path()));
    ASSERT_EQ(RunPrompt(s_clip->Path(), s_narration->Path()), IDOK);
    ExpectMergeOf(m_merged.Path(), s_clip->Path(), s_narration->Path());
}

} // namespace
