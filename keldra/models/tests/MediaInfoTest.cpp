// The media information model on the real toolkit object: a recording made through the models,
// a file without video, and the release that resets the object; scripted objects for the answers
// a real file cannot give (a duration to truncate, streams in another order, a failing reset).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CChunkBuilder.h"
#include "CForwardingMediaInfo.h"
#include "CVxBstr.h"
#include "CKeldraMediaInfo.h"
#include "CVxHRFailedException.h"
#include "CaptureTestSupport.h"
#include "RefPtr.h"
#include "TempPath.h"
#include "TestRecordings.h"

namespace {
// The scripted object hands these texts out as a stream's major type, so the model has to tell
// video from sound by them alone.
const wchar_t kVideoMajor[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kAudioMajor[] = L"{73647561-0000-0010-8000-00AA00389B71}";
// 160 pixels wide and 120 high: 200 - 40 and 160 - 40.
const RECT kRegion = {40, 40, 200, 160};

// One second of 16-bit mono PCM at 22050 Hz in a WAV file.
void WriteWav(const std::wstring& path)
{
    // Chunks nest: the outer list is begun first and ended last, and the format chunk is ended
    // before the data chunk begins, so each one encloses exactly its own bytes.
    CChunkBuilder out;
    const size_t riff = out.BeginList(MakeFourCC('R', 'I', 'F', 'F'), MakeFourCC('W', 'A', 'V', 'E'));
    const size_t format = out.Begin(MakeFourCC('f', 'm', 't', ' '));
    out.U16(WAVE_FORMAT_PCM);
    out.U16(1);
    // The numbers depend on each other: 22050 samples of 2 bytes make 44100 bytes a second, with a
    // block of 2 bytes and 16 bits a sample. The 44100 zero bytes below are therefore one second
    // of silence; a change of rate or width has to be carried through all of them.
    out.U32(22050);
    out.U32(44100);
    out.U16(2);
    out.U16(16);
    out.End(format);
    const size_t data = out.Begin(MakeFourCC('d', 'a', 't', 'a'));
    out.Zeros(44100);
    out.End(data);
    out.End(riff);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, out.Data().data(), static_cast<DWORD>(out.Size()), &written, NULL);
    // Closed before the result is checked, because a failing ASSERT returns at once and would
    // leave the file open. That return leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    CloseHandle(file);
    ASSERT_TRUE(wrote);
}

// Streams of the given major types, a duration, and a reset that may fail; everything else is
// the real object's.
class ScriptedMediaInfo : public CForwardingMediaInfo
{
public:
    ScriptedMediaInfo(IVexoraMediaInfo* pReal, std::vector<std::wstring> majorTypes)
        : CForwardingMediaInfo(pReal), majorTypes(std::move(majorTypes))
    {
    }
    HRESULT STDMETHODCALLTYPE get_StreamCount(LONG* pCount) override
    {
        *pCount = static_cast<LONG>(majorTypes.size());
        return S_OK;
    }
    // Keeps the index unchecked; get_MajorType uses it to index the list, so it has to be from 0
    // to one less than the stream count by then.
    HRESULT STDMETHODCALLTYPE put_SelectedStream(LONG index) override
    {
        selected = index;
        return S_OK;
    }
    // Allocates a new string on each call, which by the COM rule the caller frees.
    HRESULT STDMETHODCALLTYPE get_MajorType(BSTR* pText) override
    {
        *pText = SysAllocString(majorTypes[static_cast<size_t>(selected)].c_str());
        return S_OK;
    }
    // 12.3456 s is 12345.6 ms, chosen so that truncating (12345) and rounding (12346) give
    // different results.
    HRESULT STDMETHODCALLTYPE get_Duration(double* pSeconds) override
    {
        *pSeconds = 12.3456;
        return S_OK;
    }
    // The count gives away which stream was selected when it was asked for: 100 for stream 0, 102
    // for stream 2.
    HRESULT STDMETHODCALLTYPE get_FrameCount(LONG* pCount) override
    {
        *pCount = 100 + selected;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        // Counted before the result is returned, so a reset that fails counts as well.
        ++resets;
        return resetResult;
    }

    std::vector<std::wstring> majorTypes;
    LONG selected = 0;
    int resets = 0;
    HRESULT resetResult = S_OK;
};

class MediaInfoModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaInfo, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraMediaInfo, reinterpret_cast<void**>(real.Receive())));
    }

    // Declared before the object: members are destroyed in reverse order, so the object is
    // released while the apartment still exists.
    ComApartment com{COINIT_APARTMENTTHREADED};
    RefPtr<IVexoraMediaInfo> real;
};

std::wstring SourceFileOf(IVexoraMediaInfo* object)
{
    CVxBstr path;
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_HRESULT_SUCCEEDED(object->get_SourceFile(path.Receive()));
    return Widen(path.ToString());
}

TEST_F(MediaInfoModelTest, RecordingGivesTheCapturedFramesDurationAndARate)
{
    TempPath file(L"info-recording.avi");
    Broadcast completed{};
    ASSERT_NO_FATAL_FAILURE(RecordScreen(kRegion, file.Path(), 1.5, completed));
    ASSERT_GT(completed.frames, 0);

    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(Narrow(file.Path()).c_str());
    // The file's count is compared with captured and dropped frames together: a dropped frame
    // still takes up a place in the recording.
    EXPECT_EQ(completed.frames + completed.droppedFrames, info->GetVideoFrameCount());
    // The broadcast rate is in thousandths of a frame per second, so a rate of 15000 gives 1000000
    // / 15000, about 66.7 ms a frame. The two durations may differ by one such frame.
    const double frameMs = 1000000.0 / completed.frameRate;
    EXPECT_NEAR(static_cast<double>(completed.durationMs), static_cast<double>(info->GetVideoDurationMs()), frameMs);
    EXPECT_GT(info->GetVideoBitRate(), 0);
    // The last reference resets the object: the file is free at once.
    info.Reset();
    EXPECT_TRUE(DeleteFileW(file.Path().c_str()));
}

TEST_F(MediaInfoModelTest, FileWithoutVideoThrowsAnEmptyException)
{
    TempPath wav(L"info-sound.wav");
    ASSERT_NO_FATAL_FAILURE(WriteWav(wav.Path()));
    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(Narrow(wav.Path()).c_str());
    // Each query has its own try block, and ADD_FAILURE does not leave the test, so one wrong
    // answer does not hide the other two.
    for (int query = 0; query < 3; ++query)
    {
        try
        {
            if (query == 0)
                info->GetVideoFrameCount();
            else if (query == 1)
                info->GetVideoDurationMs();
            else
                info->GetVideoBitRate();
            ADD_FAILURE() << "query " << query << " did not throw";
        }
        catch (const CVxHRFailedException&)
        {
            ADD_FAILURE() << "query " << query << " reported a failed call";
        }
        catch (const CVxException& e)
        {
            EXPECT_STREQ("", e.GetText());
        }
    }
}

// The frame count shows which stream the model stopped at. With two sound streams followed by two
// video streams the first video stream is index 2, hence 102; taking the last one would give 103.
TEST_F(MediaInfoModelTest, StreamsAreSearchedInOrderForVideo)
{
    const struct
    {
        std::vector<std::wstring> streams;
        int frames; // -1: no video stream
    } cases[] = {
        {{kVideoMajor}, 100},
        {{kAudioMajor, kVideoMajor}, 101},
        {{kAudioMajor, kAudioMajor, kVideoMajor, kVideoMajor}, 102},
        {{kAudioMajor}, -1},
    };
    for (const auto& c : cases)
    {
        // Lives on the stack and is declared before the model's pointer, so the model is released
        // before the object it refers to is destroyed.
        ScriptedMediaInfo scripted(real.Get(), c.streams);
        RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo(&scripted));
        if (c.frames < 0)
        {
            EXPECT_THROW(info->GetVideoFrameCount(), CVxException);
        }
        else
        {
            EXPECT_EQ(c.frames, info->GetVideoFrameCount()) << c.streams.size();
        }
    }
}

TEST_F(MediaInfoModelTest, DurationIsTruncatedToMilliseconds)
{
    ScriptedMediaInfo scripted(real.Get(), {kVideoMajor});
    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo(&scripted));
    EXPECT_EQ(12345, info->GetVideoDurationMs());
}

TEST_F(MediaInfoModelTest, EveryReleaseResetsTheObject)
{
    TempPath wav(L"info-release.wav");
    ASSERT_NO_FATAL_FAILURE(WriteWav(wav.Path()));
    RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
    info->SetSourceFile(Narrow(wav.Path()).c_str());
    // Shows that the file was really set, without which the empty path checked further down would
    // prove nothing.
    ASSERT_EQ(wav.Path(), SourceFileOf(info->GetMediaInfoObject().Get()));
    {
        // Copying the pointer adds a reference and the end of the block releases it. The model is
        // still held by the outer pointer, yet that release alone empties the source file and
        // frees the file for deletion.
        RefPtr<CKeldraMediaInfo> other(info);
    }
    EXPECT_EQ(L"", SourceFileOf(info->GetMediaInfoObject().Get()));
    EXPECT_TRUE(DeleteFileW(wav.Path().c_str()));
}

TEST_F(MediaInfoModelTest, FailingResetInAReleaseIsPassedOver)
{
    ScriptedMediaInfo scripted(real.Get(), {kVideoMajor});
    scripted.resetResult = E_FAIL;
    {
        RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo(&scripted));
        // The arrow calls the model's own Reset, which throws when the object's reset fails. The
        // dot call further down only lets go of a reference, and there the same failure must not
        // throw, since references are also released in destructors.
        EXPECT_THROW(info->Reset(), CVxHRFailedException);
        {
            RefPtr<CKeldraMediaInfo> other(info);
            EXPECT_NO_THROW(other.Reset());
        }
        // One reset from the explicit call and one from the inner release; the outer pointer's
        // release at the end of its block makes the third.
        EXPECT_EQ(2, scripted.resets);
        EXPECT_EQ(12345, info->GetVideoDurationMs()) << "the model is still held and usable";
    }
    EXPECT_EQ(3, scripted.resets);
    EXPECT_EQ(0, scripted.References()) << "the last release deleted the model, which let go of the object";
}
} // namespace
