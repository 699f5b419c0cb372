// The join run on the real toolkit, over recordings of known streams written by its AVI mux (what
// they hold never depends on how fast the machine was): the progress dialog joins them into one
// file whose frames are the sum and run on, scales a recording of another size, passes a stream
// through or encodes it with the chosen compressor, ends on Abort clicked from a timer, on a
// source it cannot read and on a full disk with the destination closed, and a slow source never
// cuts a recording short; the frames recordings dropped, at their ends too, keep their places,
// IMA ADPCM sound joins in whole blocks, passed through or coded again, and 8-bit pictures keep
// the colours their palette changes give them (beside an OpenDML index too) and the run-length
// frames' changes on the picture the frame before left (without an index too).
#include <gtest/gtest.h>

#include <windows.h>

#include <mmreg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CForwardingDispatch.h"
#include "CMMConcatenateFilesPromptDlg.h"
#include "CMMMediaSource.h"
#include "CMMMediaTarget.h"
#include "CMMMediaTargetProgressMessage.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWnd.h"
#include "CaptureTestSupport.h"
#include "IMessage.h"
#include "JoinCommand.h"
#include "JoinErrorTexts.h"
#include "JoinSourceChecks.h"
#include "KnownRecording.h"
#include "PictureBlocks.h"
#include "Registration.h"
#include "SmallDisk.h"
#include "RefPtr.h"
#include "TestAviParser.h"

namespace {

// Two recordings of one size and a bigger one, of pictures of their own.
KnownRecording Recording(LONG width, LONG height, int seed)
{
    KnownRecording recording;
    recording.size = {width, height};
    recording.seed = seed;
    return recording;
}

const int kAbortCopies = 8;
const HRESULT kDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

CString Ansi(const std::wstring& text)
{
    return CString(std::string(text.begin(), text.end()).c_str());
}

std::vector<char> BytesOf(const std::wstring& path)
{
    std::ifstream in(std::string(path.begin(), path.end()).c_str(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::vector<char>& bytes)
{
    std::ofstream out(std::string(path.begin(), path.end()).c_str(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The video stream of a parsed AVI, or null.
const ParsedStream* VideoOf(const ParsedAvi& avi)
{
    for (const ParsedStream& stream : avi.streams)
    {
        if (stream.type == Fourcc("vids"))
        {
            return &stream;
        }
    }
    return nullptr;
}

// Every stream of a file as a player sees it: its header figures, its format and each chunk's
// bytes and key flag in order. Two joins of the same recordings agree on it; how the streams'
// chunks interleave in the file follows the toolkit's threads and may differ.
std::vector<std::vector<char>> StreamContents(const std::wstring& path)
{
    ParsedAvi avi;
    EXPECT_TRUE(ParseAviFile(path, avi));
    const std::vector<char> bytes = BytesOf(path);
    std::vector<std::vector<char>> streams;
    for (const ParsedStream& stream : avi.streams)
    {
        std::vector<char> content(stream.format.begin(), stream.format.end());
        for (uint32_t figure : {stream.type, stream.handler, stream.scale, stream.rate, stream.length})
        {
            content.insert(content.end(), reinterpret_cast<const char*>(&figure),
                           reinterpret_cast<const char*>(&figure) + sizeof(figure));
        }
        for (const ParsedChunkRef& chunk : stream.indexed)
        {
            content.push_back(chunk.key ? 'k' : '-');
            EXPECT_LE(chunk.dataOffset + chunk.size, bytes.size());
            if (chunk.dataOffset + chunk.size <= bytes.size())
            {
                content.insert(content.end(), bytes.begin() + chunk.dataOffset,
                               bytes.begin() + chunk.dataOffset + chunk.size);
            }
        }
        streams.push_back(content);
    }
    return streams;
}

// The sizes of a file's video chunks in index order (0 for a frame dropped), and the bytes of its
// sound.
struct Chunks
{
    std::vector<uint32_t> video;
    uint64_t soundBytes = 0;
    double videoSeconds = 0;
};
Chunks ChunksOf(const std::wstring& path)
{
    Chunks chunks;
    ParsedAvi avi;
    EXPECT_TRUE(ParseAviFile(path, avi));
    EXPECT_TRUE(avi.faults.empty()) << (avi.faults.empty() ? std::string() : avi.faults.front());
    for (const ParsedStream& stream : avi.streams)
    {
        for (const ParsedChunkRef& chunk : stream.indexed)
        {
            if (stream.type == Fourcc("vids"))
            {
                chunks.video.push_back(chunk.size);
            }
            else
            {
                chunks.soundBytes += chunk.size;
            }
        }
        if (stream.type == Fourcc("vids") && stream.rate > 0)
        {
            chunks.videoSeconds = static_cast<double>(stream.length) * stream.scale / stream.rate;
        }
    }
    return chunks;
}

// The video chunks of a file that hold a frame, and all of its video chunks (an empty one is a
// frame that was dropped or a gap).
struct FrameCount
{
    size_t frames = 0;
    size_t chunks = 0;
};
FrameCount FramesOf(const std::wstring& path)
{
    const std::vector<uint32_t> video = ChunksOf(path).video;
    FrameCount count;
    count.chunks = video.size();
    count.frames = video.size() - static_cast<size_t>(std::count(video.begin(), video.end(), 0u));
    return count;
}

// What the dialog showed at each progress message of the target.
struct Seen
{
    int total;
    int current;
    int currentUpper;
    int seconds;
};

// Watches the target after the dialog has handled each progress message; `onProgress` lets a case
// act inside the run.
class ProgressWatcher : public stingray::foundation::IObserver
{
public:
    explicit ProgressWatcher(CMMConcatenateFilesPromptDlg& dialog) : m_dialog(dialog) {}

    bool QueryGuid(REFGUID, void**) override { return false; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        if (message->GetTypeID() != MediaTargetProgressMessageId || m_inside)
        {
            return;
        }
        m_inside = true;
        int lower = 0;
        int upper = 0;
        m_dialog.CurrentProgress().GetRange(lower, upper);
        seen.push_back({m_dialog.TotalProgress().GetPos(), m_dialog.CurrentProgress().GetPos(), upper,
                        static_cast<CMMMediaTargetProgressMessage*>(message)->GetSeconds()});
        if (onProgress)
        {
            onProgress();
        }
        m_inside = false;
    }

    std::vector<Seen> seen;
    std::function<void()> onProgress;

private:
    CMMConcatenateFilesPromptDlg& m_dialog;
    bool m_inside = false;
};

// The progress dialog, keeping the total bar as the run left it.
class WatchedPromptDlg : public CMMConcatenateFilesPromptDlg
{
public:
    using CMMConcatenateFilesPromptDlg::CMMConcatenateFilesPromptDlg;
    void RunJoin() override
    {
        CMMConcatenateFilesPromptDlg::RunJoin();
        finalTotal = TotalProgress().GetPos();
    }
    int finalTotal = -1;
};

// A top-level window standing for the Join Files dialog that owns the progress dialog.
class OwnerWindow
{
public:
    OwnerWindow()
        : m_window(CreateWindowExA(0, "STATIC", "Join owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr))
    {
    }
    ~OwnerWindow() { DestroyWindow(m_window); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

// The progress dialog's window while a run shows it.
HWND g_runningDialog = nullptr;

void CALLBACK ClickAbort(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND abort = GetDlgItem(g_runningDialog, IDCANCEL);
    PostMessageA(g_runningDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(abort));
}

// A multi-stream target that can hold one sample back: its first wait after `holdAfter` samples
// answers the toolkit's time-out after the wait asked for, and the sample comes `holdMs` after the
// hold began. Every answer of the waits is kept. Other interfaces (the filter the convert control
// connects) are the real object's.
class SlowTarget : public CForwardingDispatch<IVexoraMultiStreamTarget, &IID_IVexoraMultiStreamTarget>
{
public:
    SlowTarget(IVexoraMultiStreamTarget* pReal, int holdAfter, DWORD holdMs)
        : CForwardingDispatch(pReal), m_holdAfter(holdAfter), m_holdMs(holdMs)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        const HRESULT own = CForwardingDispatch::QueryInterface(riid, ppv);
        return own == E_NOINTERFACE ? m_real->QueryInterface(riid, ppv) : own;
    }
    HRESULT STDMETHODCALLTYPE get_StreamCount(long* pCount) override { return m_real->get_StreamCount(pCount); }
    HRESULT STDMETHODCALLTYPE put_StreamCount(long count) override { return m_real->put_StreamCount(count); }
    HRESULT STDMETHODCALLTYPE get_MediaType(long stream, IVexoraMediaType** ppType) override
    {
        return m_real->get_MediaType(stream, ppType);
    }
    HRESULT STDMETHODCALLTYPE put_MediaType(long stream, IVexoraMediaType* pType) override
    {
        return m_real->put_MediaType(stream, pType);
    }
    HRESULT STDMETHODCALLTYPE WaitForSample(long timeoutMs, long* pStream) override
    {
        HRESULT answer = S_OK;
        if (m_taken == m_holdAfter && m_holdStart == 0)
        {
            m_holdStart = GetTickCount();
            Sleep(static_cast<DWORD>(timeoutMs));
            answer = VEXORA_E_TIMEOUT;
        }
        else
        {
            const DWORD held = m_holdStart ? GetTickCount() - m_holdStart : m_holdMs;
            if (held < m_holdMs)
            {
                Sleep(m_holdMs - held);
            }
            answer = m_real->WaitForSample(timeoutMs, pStream);
        }
        answers.push_back(answer);
        return answer;
    }
    HRESULT STDMETHODCALLTYPE TakeSample(long stream, long timeoutMs, IVexoraSample** ppSample) override
    {
        ++m_taken;
        return m_real->TakeSample(stream, timeoutMs, ppSample);
    }

    std::vector<HRESULT> answers;

private:
    int m_holdAfter;
    DWORD m_holdMs;
    int m_taken = 0;
    DWORD m_holdStart = 0;
};

class JoinRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterModules();
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_first = new TempPath(L"join-first.avi");
        ASSERT_TRUE(WriteKnownRecording(s_first->Path(), Recording(320, 240, 0)));
        s_second = new TempPath(L"join-second.avi");
        ASSERT_TRUE(WriteKnownRecording(s_second->Path(), Recording(320, 240, 1)));
        s_big = new TempPath(L"join-big.avi");
        ASSERT_TRUE(WriteKnownRecording(s_big->Path(), Recording(640, 480, 2)));
    }
    static void TearDownTestSuite()
    {
        delete s_first;
        delete s_second;
        delete s_big;
    }

    void SetUp() override { ASSERT_TRUE(s_first && s_second && s_big); }

    // Runs the progress dialog over the parameters into the target; the run's exception goes on.
    static void Run(CMMMediaTarget* target, JoinParams& params, WatchedPromptDlg& dialog, ProgressWatcher& watcher)
    {
        dialog.SetJoinParams(&params);
        dialog.SetModel(target);
        const Registration watching = Observe(*target, &watcher);
        dialog.DoModal();
    }

    // Joins the two recordings into the destination through the progress dialog, the streams
    // decided for the compressors chosen in the target as the Join Files dialog decides them;
    // `params` are what the join ran with.
    static void JoinTwo(CMMMediaTarget* target, const std::wstring& first, const std::wstring& second,
                        const std::wstring& destination, JoinParams& params)
    {
        params.destination = Ansi(destination);
        params.sources.Add(Ansi(first));
        params.sources.Add(Ansi(second));
        DecideJoinStreams(params, target->GetSelectedVideoCompressor(), target->GetSelectedAudioCompressor(),
                          &ProbeFile);
        WatchedPromptDlg dialog;
        ProgressWatcher watcher(dialog);
        ASSERT_NO_THROW(Run(target, params, dialog, watcher));
    }

    // The current bar never moves back within a recording, and a recording's progress is its own
    // time (read before the offset), within the bar's range.
    static void ExpectProgressOfEachRecording(const std::vector<Seen>& seen)
    {
        ASSERT_FALSE(seen.empty());
        for (size_t i = 1; i < seen.size(); ++i)
        {
            ASSERT_GE(seen[i].total, seen[i - 1].total) << i;
            if (seen[i].total == seen[i - 1].total)
            {
                ASSERT_GE(seen[i].current, seen[i - 1].current) << i;
            }
        }
        for (const Seen& s : seen)
        {
            ASSERT_LE(s.seconds, s.currentUpper + 1);
        }
    }

    static TempPath* s_first;
    static TempPath* s_second;
    static TempPath* s_big;
    ComApartment m_com{COINIT_APARTMENTTHREADED};
};

TempPath* JoinRunTest::s_first = nullptr;
TempPath* JoinRunTest::s_second = nullptr;
TempPath* JoinRunTest::s_big = nullptr;

TEST_F(JoinRunTest, RecordingsJoinIntoOneFileWhoseFramesAreTheSumAndRunOn)
{
    const struct
    {
        const char* name;
        TempPath* first;
        TempPath* second;
        // The video compressor chosen (its name in the toolkit's list), none when empty.
        const wchar_t* compressor;
        BOOL keepVideo;
        BOOL resize;
        uint32_t width;
        uint32_t height;
    } cases[] = {
        {"equal recordings passed through", s_first, s_second, L"", TRUE, FALSE, 320, 240},
        {"a smaller second recording scaled and encoded with the chosen codec", s_big, s_first, kKscrEncoderMoniker,
         FALSE, TRUE, 640, 480},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        target->SelectVideoCompressor(Ansi(c.compressor));
        TempPath destination(L"join-destination.avi");
        JoinParams params;
        params.destination = Ansi(destination.Path());
        params.sources.Add(Ansi(c.first->Path()));
        params.sources.Add(Ansi(c.second->Path()));
        DecideJoinStreams(params, target->GetSelectedVideoCompressor(), target->GetSelectedAudioCompressor(),
                          &ProbeFile);
        EXPECT_EQ(params.keepVideo, c.keepVideo);
        EXPECT_EQ(params.resize, c.resize);

        WatchedPromptDlg dialog;
        ProgressWatcher watcher(dialog);
        // Once, a progress message of fewer seconds than the bar shows: the bar stays.
        bool lowered = false;
        watcher.onProgress = [&]() {
            if (lowered || dialog.CurrentProgress().GetPos() < 1)
            {
                return;
            }
            lowered = true;
            const int before = dialog.CurrentProgress().GetPos();
            CMMMediaTargetProgressMessage fewer(0);
            target->Notify(&fewer);
            EXPECT_EQ(dialog.CurrentProgress().GetPos(), before);
        };
        ASSERT_NO_THROW(Run(target.Get(), params, dialog, watcher));
        EXPECT_TRUE(lowered);
        EXPECT_EQ(dialog.finalTotal, 2);
        ExpectProgressOfEachRecording(watcher.seen);

        const FrameCount first = FramesOf(c.first->Path());
        const FrameCount second = FramesOf(c.second->Path());
        const FrameCount joined = FramesOf(destination.Path());
        EXPECT_EQ(joined.frames, first.frames + second.frames);
        // Passed through, the frames follow one another with no empty chunk anywhere: nothing comes
        // between the first recording and the second. (Encoded again, the codec itself writes an
        // empty chunk for a frame equal to the one before.)
        if (c.keepVideo)
        {
            EXPECT_EQ(joined.chunks, joined.frames);
        }
        ParsedAvi avi;
        ASSERT_TRUE(ParseAviFile(destination.Path(), avi));
        EXPECT_EQ(avi.width, c.width);
        EXPECT_EQ(avi.height, c.height);
        const ParsedStream* video = VideoOf(avi);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->handler, Fourcc("KSCR"));
    }
}

// The colours of the four blocks of a 24-bit picture that a chunk of the file's bytes holds.
std::vector<uint32_t> BlockColours(const std::vector<char>& bytes, const ParsedChunkRef& chunk, long width, long height)
{
    const size_t offset = std::min(static_cast<size_t>(chunk.dataOffset), bytes.size());
    return Rgb24BlockColours(reinterpret_cast<const uint8_t*>(bytes.data()) + offset,
                             std::min<size_t>(chunk.size, bytes.size() - offset), width, height);
}

const std::vector<uint32_t> kBlocks = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
const std::vector<uint32_t> kChangedBlocks = {0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};
const std::vector<uint32_t> kRed = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
const std::vector<uint32_t> kGreenBelowRed = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00};

// Two 8-bit videos of the shared damaged media files the toolkit decodes itself, and the colours
// of the four blocks of each picture the join holds.
struct DecodedJoin
{
    const char* first;
    const char* second;
    size_t frames;
    std::function<std::vector<uint32_t>(size_t frame)> blocks;
};

const DecodedJoin kDecodedJoins[] = {
    // Four blocks given new colours by a palette change after frame 5 of 10, and before the first
    // frame (followed by two damaged changes).
    {"palette-change-after-frame-5.avi", "palette-change-damaged.avi", 20,
     [](size_t frame) { return frame < 5 ? kBlocks : kChangedBlocks; }},
    // Four blocks whose change after frame 2 of 4 lies beside an OpenDML index, without and with
    // 'idx1'.
    {"palette-change-opendml.avi", "palette-change-opendml-idx1.avi", 8,
     [](size_t frame) { return frame % 4 < 2 ? kBlocks : kChangedBlocks; }},
    // Run-length frames without an index, each turning a band of four rows green from the bottom
    // on the picture the one before left: the lower blocks' centres from frame 3 of 7 on.
    {"rle8-deltas-no-index.avi", "rle8-deltas-no-index.avi", 14,
     [](size_t frame) { return frame % 7 < 3 ? kRed : kGreenBelowRed; }},
};

// 8-bit videos whose pictures the toolkit decodes itself (shared damaged media files), joined with
// no compressor: every picture keeps the colours it has as it plays, the frames after a palette
// change in its colours and a run-length frame's changes on the picture the frame before left, as
// the 24-bit pictures the toolkit delivers for them.
TEST_F(JoinRunTest, PicturesTheToolkitDecodesJoinAsTheyPlay)
{
    const std::string damaged = KOVA_DAMAGED_MEDIA_DIR;
    const std::wstring folder(damaged.begin(), damaged.end());
    for (const DecodedJoin& join : kDecodedJoins)
    {
        SCOPED_TRACE(std::string(join.first) + " + " + join.second);
        // A row that fails ends alone: the rows after it still run.
        [&] {
            RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
            TempPath destination(L"join-decoded-pictures.avi");
            JoinParams params;
            const std::string first = join.first;
            const std::string second = join.second;
            JoinTwo(target.Get(), folder + std::wstring(first.begin(), first.end()),
                    folder + std::wstring(second.begin(), second.end()), destination.Path(), params);
            ParsedAvi avi;
            ASSERT_TRUE(ParseAviFile(destination.Path(), avi));
            const ParsedStream* video = VideoOf(avi);
            ASSERT_TRUE(video);
            ASSERT_GE(video->format.size(), sizeof(BITMAPINFOHEADER));
            BITMAPINFOHEADER header;
            std::memcpy(&header, video->format.data(), sizeof(header));
            ASSERT_EQ(header.biBitCount, 24) << "the joined pictures are not the ones played";
            ASSERT_EQ(video->indexed.size(), join.frames);
            const std::vector<char> bytes = BytesOf(destination.Path());
            for (size_t frame = 0; frame < video->indexed.size(); ++frame)
            {
                EXPECT_EQ(BlockColours(bytes, video->indexed[frame], header.biWidth, header.biHeight),
                          join.blocks(frame))
                    << "frame " << frame;
            }
        }();
    }
}

TEST_F(JoinRunTest, RecordingsThatDroppedFramesJoinWithEveryFrameInItsPlaceToTheEnd)
{
    // Frames dropped in the middle and at the end of each, as a recording drops them.
    KnownRecording first = Recording(160, 120, 0);
    first.frames = 60;
    first.dropped = {20, 21, 58, 59};
    KnownRecording second = Recording(160, 120, 1);
    second.frames = 37;
    second.dropped = {5, 35, 36};
    TempPath firstPath(L"join-dropped-first.avi");
    TempPath secondPath(L"join-dropped-second.avi");
    ASSERT_TRUE(WriteKnownRecording(firstPath.Path(), first));
    ASSERT_TRUE(WriteKnownRecording(secondPath.Path(), second));
    const Chunks firstChunks = ChunksOf(firstPath.Path());
    const Chunks secondChunks = ChunksOf(secondPath.Path());
    ASSERT_EQ(firstChunks.video.size(), 60u);
    ASSERT_EQ(secondChunks.video.size(), 37u);
    // Where the join holds a dropped frame: the first recording's, then the second's after them.
    std::vector<size_t> dropped(first.dropped.begin(), first.dropped.end());
    for (int n : second.dropped)
    {
        dropped.push_back(static_cast<size_t>(first.frames + n));
    }
    const struct
    {
        const char* name;
        // The video compressor chosen (its name in the toolkit's list), none when empty.
        const wchar_t* compressor;
    } cases[] = {
        {"passed through", L""},
        {"encoded again with the chosen codec", kKscrEncoderMoniker},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        target->SelectVideoCompressor(Ansi(c.compressor));
        TempPath destination(L"join-dropped.avi");
        JoinParams params;
        ASSERT_NO_FATAL_FAILURE(JoinTwo(target.Get(), firstPath.Path(), secondPath.Path(), destination.Path(), params));

        const Chunks joined = ChunksOf(destination.Path());
        ASSERT_EQ(joined.video.size(), firstChunks.video.size() + secondChunks.video.size());
        for (size_t k = 0; k < joined.video.size(); ++k)
        {
            const bool wasDropped = std::find(dropped.begin(), dropped.end(), k) != dropped.end();
            EXPECT_EQ(joined.video[k] == 0, wasDropped) << "chunk " << k;
            if (params.keepVideo)
            {
                const uint32_t before = k < firstChunks.video.size() ? firstChunks.video[k]
                                                                     : secondChunks.video[k - firstChunks.video.size()];
                EXPECT_EQ(joined.video[k], before) << "chunk " << k;
            }
        }
        // The picture lasts as long as both recordings, and so does the sound, to the byte.
        EXPECT_DOUBLE_EQ(joined.videoSeconds, firstChunks.videoSeconds + secondChunks.videoSeconds);
        EXPECT_EQ(joined.soundBytes, firstChunks.soundBytes + secondChunks.soundBytes);
    }
}

// A file's sound: its format block and its bytes, chunk by chunk.
struct Sound
{
    std::vector<uint8_t> format;
    std::vector<std::vector<char>> chunks;
    std::vector<char> Bytes() const
    {
        std::vector<char> bytes;
        for (const std::vector<char>& chunk : chunks)
        {
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        }
        return bytes;
    }
    uint16_t Tag() const { return format.size() < 2 ? 0 : static_cast<uint16_t>(format[0] | (format[1] << 8)); }
    uint16_t BlockAlign() const
    {
        return format.size() < 14 ? 0 : static_cast<uint16_t>(format[12] | (format[13] << 8));
    }
};
Sound SoundOf(const std::wstring& path)
{
    Sound sound;
    ParsedAvi avi;
    EXPECT_TRUE(ParseAviFile(path, avi));
    const std::vector<char> bytes = BytesOf(path);
    for (const ParsedStream& stream : avi.streams)
    {
        if (stream.type != Fourcc("auds"))
        {
            continue;
        }
        sound.format = stream.format;
        for (const ParsedChunkRef& chunk : stream.indexed)
        {
            EXPECT_LE(chunk.dataOffset + chunk.size, bytes.size());
            if (chunk.dataOffset + chunk.size <= bytes.size())
            {
                sound.chunks.emplace_back(bytes.begin() + chunk.dataOffset,
                                          bytes.begin() + chunk.dataOffset + chunk.size);
            }
        }
    }
    return sound;
}

TEST_F(JoinRunTest, RecordingsOfImaAdpcmSoundJoinIntoTheirWholeBlocks)
{
    // Recordings of sound coded as IMA ADPCM, the second ending in a block padded part of the way.
    KnownRecording first = Recording(160, 120, 0);
    first.imaAdpcmSound = true;
    KnownRecording second = Recording(160, 120, 1);
    second.imaAdpcmSound = true;
    second.frames = 13;
    TempPath firstPath(L"join-adpcm-first.avi");
    TempPath secondPath(L"join-adpcm-second.avi");
    ASSERT_TRUE(WriteKnownRecording(firstPath.Path(), first));
    ASSERT_TRUE(WriteKnownRecording(secondPath.Path(), second));
    const Sound firstSound = SoundOf(firstPath.Path());
    const Sound secondSound = SoundOf(secondPath.Path());
    ASSERT_EQ(firstSound.Tag(), WAVE_FORMAT_IMA_ADPCM);
    ASSERT_EQ(secondSound.format, firstSound.format);
    const uint16_t block = firstSound.BlockAlign();
    ASSERT_GT(block, 0u);
    const size_t firstBytes = firstSound.Bytes().size();
    const size_t secondBytes = secondSound.Bytes().size();
    ASSERT_EQ(firstBytes % block, 0u);
    ASSERT_EQ(secondBytes % block, 0u);
    const struct
    {
        const char* name;
        // The audio compressor chosen (its name in the toolkit's list), none when empty.
        const wchar_t* compressor;
        BOOL keepAudio;
    } cases[] = {
        {"passed through", L"", TRUE},
        // Decoded, each recording's blocks give whole blocks again.
        {"decoded and coded again with the chosen codec", kImaAdpcmMoniker, FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        target->SelectAudioCompressor(Ansi(c.compressor));
        TempPath destination(L"join-adpcm.avi");
        JoinParams params;
        ASSERT_NO_FATAL_FAILURE(JoinTwo(target.Get(), firstPath.Path(), secondPath.Path(), destination.Path(), params));
        EXPECT_EQ(params.keepAudio, c.keepAudio);

        const Sound joined = SoundOf(destination.Path());
        EXPECT_EQ(joined.format, firstSound.format);
        const std::vector<char> bytes = joined.Bytes();
        EXPECT_EQ(bytes.size(), firstBytes + secondBytes);
        for (const std::vector<char>& chunk : joined.chunks)
        {
            EXPECT_EQ(chunk.size() % block, 0u) << "a chunk of part of a block";
        }
        if (c.keepAudio)
        {
            std::vector<char> both = firstSound.Bytes();
            const std::vector<char> tail = secondSound.Bytes();
            both.insert(both.end(), tail.begin(), tail.end());
            EXPECT_TRUE(bytes == both) << "the joined sound is not the recordings' blocks one after the other";
        }
        EXPECT_EQ(FramesOf(destination.Path()).frames,
                  FramesOf(firstPath.Path()).frames + FramesOf(secondPath.Path()).frames);
    }
}

TEST_F(JoinRunTest, AbortClickedFromATimerEndsTheRunWithTheDestinationClosedAndTheOwnerEnabled)
{
    RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
    target->SelectVideoCompressor(Ansi(kKscrEncoderMoniker));
    TempPath destination(L"join-aborted.avi");
    JoinParams params;
    params.destination = Ansi(destination.Path());
    for (int i = 0; i < kAbortCopies; ++i)
    {
        params.sources.Add(Ansi(s_first->Path()));
    }
    OwnerWindow owner;
    WatchedPromptDlg dialog(CWnd::FromHandle(owner.Handle()));
    ProgressWatcher watcher(dialog);
    watcher.onProgress = [&]() {
        if (!g_runningDialog)
        {
            g_runningDialog = dialog.m_hWnd;
            SetTimer(nullptr, 0, 50, &ClickAbort);
        }
    };
    g_runningDialog = nullptr;
    EXPECT_THROW(Run(target.Get(), params, dialog, watcher), CVxAbortException);
    g_runningDialog = nullptr;
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    const FrameCount joined = FramesOf(destination.Path());
    EXPECT_GT(joined.frames, 0u);
    EXPECT_LT(joined.frames, kAbortCopies * FramesOf(s_first->Path()).frames);
}

TEST_F(JoinRunTest, PumpingOnEveryProgressMessageOrEvery10MsJoinsTheSameStreams)
{
    const struct
    {
        const char* name;
        std::chrono::steady_clock::duration interval;
    } cases[] = {
        {"a pump on every progress message", std::chrono::steady_clock::duration::zero()},
        {"at most a pump every 10 ms", std::chrono::milliseconds(10)},
    };
    std::vector<std::vector<std::vector<char>>> joined;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        TempPath destination(L"join-pumped.avi");
        JoinParams params;
        params.destination = Ansi(destination.Path());
        params.sources.Add(Ansi(s_first->Path()));
        params.sources.Add(Ansi(s_second->Path()));
        DecideJoinStreams(params, CString(), CString(), &ProbeFile);
        WatchedPromptDlg dialog;
        dialog.SetProgressPumpInterval(c.interval);
        ProgressWatcher watcher(dialog);
        ASSERT_NO_THROW(Run(target.Get(), params, dialog, watcher));
        EXPECT_EQ(dialog.finalTotal, 2);
        joined.push_back(StreamContents(destination.Path()));
        EXPECT_EQ(FramesOf(destination.Path()).frames,
                  FramesOf(s_first->Path()).frames + FramesOf(s_second->Path()).frames);
    }
    ASSERT_EQ(joined[0].size(), 2u);
    EXPECT_TRUE(joined[0] == joined[1]) << "the joins' streams differ";
}

TEST_F(JoinRunTest, AnUnreadableSecondSourceEndsTheRunWithTheFirstRecordingClosedInTheDestination)
{
    const std::vector<char> recording = BytesOf(s_second->Path());
    std::vector<char> damaged = recording;
    std::fill(damaged.begin(), damaged.begin() + 64, 'x');
    const struct
    {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {
        {"not a media file", std::vector<char>(4096, 't')},
        {"a damaged header", damaged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempPath bad(L"join-bad.avi");
        WriteBytes(bad.Path(), c.bytes);
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        TempPath destination(L"join-partial.avi");
        JoinParams params;
        params.destination = Ansi(destination.Path());
        params.sources.Add(Ansi(s_first->Path()));
        params.sources.Add(Ansi(bad.Path()));
        DecideJoinStreams(params, CString(), CString(), &ProbeFile);
        WatchedPromptDlg dialog;
        ProgressWatcher watcher(dialog);
        EXPECT_THROW(Run(target.Get(), params, dialog, watcher), CVxHRFailedException);
        EXPECT_EQ(FramesOf(destination.Path()).frames, FramesOf(s_first->Path()).frames);
    }
}

TEST_F(JoinRunTest, ACopyCutInTheMiddleOfAChunkJoinsUpToItsLastWholeChunk)
{
    std::vector<char> bytes = BytesOf(s_second->Path());
    bytes.resize(bytes.size() * 2 / 3 + 7);
    TempPath cut(L"join-cut.avi");
    WriteBytes(cut.Path(), bytes);
    RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
    TempPath destination(L"join-with-cut.avi");
    JoinParams params;
    params.destination = Ansi(destination.Path());
    params.sources.Add(Ansi(s_first->Path()));
    params.sources.Add(Ansi(cut.Path()));
    DecideJoinStreams(params, CString(), CString(), &ProbeFile);
    WatchedPromptDlg dialog;
    ProgressWatcher watcher(dialog);
    ASSERT_NO_THROW(Run(target.Get(), params, dialog, watcher));
    const size_t joined = FramesOf(destination.Path()).frames;
    EXPECT_GT(joined, FramesOf(s_first->Path()).frames);
    EXPECT_LT(joined, FramesOf(s_first->Path()).frames + FramesOf(s_second->Path()).frames);
}

TEST_F(JoinRunTest, AFullDiskEndsTheRunWithTheSystemsCodeTheSourcesUntouchedAndAnotherFolderStillJoins)
{
    const std::wstring smallDisk = SmallDiskFolder();
    if (smallDisk.empty())
    {
        GTEST_SKIP() << "the session has no small file system (no mount allowed here)";
    }
    const std::vector<char> firstBefore = BytesOf(s_first->Path());
    const std::vector<char> secondBefore = BytesOf(s_second->Path());
    RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
    // Decoded frames are far more than the small disk holds.
    JoinParams params;
    params.destination = Ansi(smallDisk + L"\\join-full.avi");
    params.sources.Add(Ansi(s_first->Path()));
    params.sources.Add(Ansi(s_second->Path()));
    {
        WatchedPromptDlg dialog;
        ProgressWatcher watcher(dialog);
        try
        {
            Run(target.Get(), params, dialog, watcher);
            ADD_FAILURE() << "the join filled the disk without a failure";
        }
        catch (const CVxHRFailedException& e)
        {
            EXPECT_EQ(e.GetHResult(), kDiskFull);
        }
    }
    DeleteFileW((smallDisk + L"\\join-full.avi").c_str());
    EXPECT_EQ(BytesOf(s_first->Path()), firstBefore);
    EXPECT_EQ(BytesOf(s_second->Path()), secondBefore);

    TempPath elsewhere(L"join-after-full.avi");
    params.destination = Ansi(elsewhere.Path());
    WatchedPromptDlg dialog;
    ProgressWatcher watcher(dialog);
    ASSERT_NO_THROW(Run(target.Get(), params, dialog, watcher));
    EXPECT_EQ(FramesOf(elsewhere.Path()).frames, FramesOf(s_first->Path()).frames + FramesOf(s_second->Path()).frames);
}

TEST_F(JoinRunTest, ASlowSourceNeverCutsARecordingShortAndAnEndedOneIsNotWaitedFor)
{
    const struct
    {
        const char* name;
        int holdAfter;
        size_t timeouts;
    } cases[] = {
        {"one sample held back for 1500 ms", 5, 1},
        {"no sample held back", -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RefPtr<IVexoraConvert> convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
        RefPtr<IVexoraMultiStreamTarget> real =
            CreateToolkitObject<IVexoraMultiStreamTarget>(CLSID_VexoraMultiStreamTarget, IID_IVexoraMultiStreamTarget);
        ASSERT_TRUE(convert && real);
        SlowTarget slow(real.Get(), c.holdAfter, 1500);
        RefPtr<CMMMediaSource> source(new CMMMediaSource(convert.Get(), &slow));
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        TempPath destination(L"join-slow.avi");
        JoinParams params;
        params.destination = Ansi(destination.Path());
        source->SetVideoSubtype("{00000000-0000-0000-0000-000000000000}");
        source->SetAudioSubtype("{00000000-0000-0000-0000-000000000000}");
        source->OpenSource(Ansi(s_first->Path()));
        target->SetStreamCount(source->GetStreamCount());
        for (int i = 0; i < source->GetStreamCount(); ++i)
        {
            target->SetStreamMediaType(i, source->GetStreamMediaType(i).Get());
        }
        target->StartJoin(params);
        target->AdvanceOffset();
        int pumps = 0;
        source->CopyTo(target.Get(), [&pumps]() { ++pumps; });
        target->FinishJoin();
        source->OpenSource(CString());

        size_t timeouts = 0;
        for (HRESULT answer : slow.answers)
        {
            timeouts += answer == VEXORA_E_TIMEOUT ? 1 : 0;
        }
        EXPECT_EQ(timeouts, c.timeouts);
        EXPECT_EQ(pumps, static_cast<int>(c.timeouts));
        ASSERT_FALSE(slow.answers.empty());
        EXPECT_EQ(slow.answers.back(), VEXORA_E_END_OF_STREAM);
        EXPECT_EQ(FramesOf(destination.Path()).frames, FramesOf(s_first->Path()).frames);
    }
}

} // namespace

namespace {

TEST_F(JoinRunTest, TheJoinCommandAnswersTheTextOfHowTheJoinEnded)
{
    TempPath notMedia(L"join-not-media.avi");
    WriteBytes(notMedia.Path(), std::vector<char>(4096, 't'));
    TempPath joined(L"join-command.avi");
    TempPath single(L"join-single.avi");
    TempPath partial(L"join-command-partial.avi");
    std::wstring upperFirst = s_first->Path();
    for (wchar_t& ch : upperFirst)
    {
        ch = static_cast<wchar_t>(towupper(ch));
    }
    const std::wstring smallDisk = SmallDiskFolder();
    const struct
    {
        const char* name;
        std::wstring destination;
        std::vector<std::wstring> entries;
        CString text;
        bool needsSmallDisk;
    } cases[] = {
        {"joined", joined.Path(), {s_first->Path(), L"", s_second->Path()}, CString(), false},
        {"a single recording: nothing to join", single.Path(), {s_first->Path()}, CString(), false},
        {"the destination is a recording spelled in capitals",
         upperFirst,
         {s_first->Path(), s_second->Path()},
         JoinErrorTexts().GetString(kJoinDestinationIsSourceText),
         false},
        {"a second source that is not media",
         partial.Path(),
         {s_first->Path(), notMedia.Path()},
         JoinErrorTexts().GetString(kJoinFailedText),
         false},
        {"a full disk",
         smallDisk + L"\\join-command-full.avi",
         {s_first->Path(), s_second->Path()},
         CString(CVxHRFailedException(HRESULT_FROM_WIN32(ERROR_DISK_FULL)).GetText()),
         true},
    };
    for (const auto& c : cases)
    {
        if (c.needsSmallDisk && smallDisk.empty())
        {
            continue;
        }
        SCOPED_TRACE(c.name);
        // The small disk keeps little more room than the file's headers take.
        std::unique_ptr<DiskFiller> filler(c.needsSmallDisk ? new DiskFiller(smallDisk, 16 * 1024) : nullptr);
        RefPtr<CMMMediaTarget> target(new CMMMediaTarget());
        CStringArray entries;
        for (const std::wstring& entry : c.entries)
        {
            entries.Add(Ansi(entry));
        }
        EXPECT_EQ(RunJoinCommand(target.Get(), Ansi(c.destination), entries), c.text);
    }
    EXPECT_EQ(FramesOf(joined.Path()).frames, FramesOf(s_first->Path()).frames + FramesOf(s_second->Path()).frames);
    EXPECT_FALSE(single.Exists());
    // The failed join took back the file it made.
    EXPECT_FALSE(partial.Exists());
    if (!smallDisk.empty())
    {
        DeleteFileW((smallDisk + L"\\join-command-full.avi").c_str());
    }
}

TEST(JoinTargetFormat, AsfDestinationsAreFormat8AndEverythingElseAvi)
{
    const struct
    {
        const char* destination;
        int format;
    } cases[] = {{"C:\\clip.asf", 8}, {"C:\\clip.ASF", 8}, {"C:\\clip.avi", 0},
                 {"C:\\clip.mpg", 0}, {"C:\\clip", 0},     {"C:\\dir.asf\\clip", 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(JoinTargetFormat(c.destination), c.format) << c.destination;
    }
}

} // namespace
