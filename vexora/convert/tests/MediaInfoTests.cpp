// The toolkit's media information object through the registered module, over files the toolkit's
// mux writes in real graphs: the values of each stream of a file of several RIFF chunks (the
// whole file's, not the first chunk's), an audio-only file, a WAV file, a file that is not media
// (failing, and the object usable for the next file), and the file free for a rename or delete
// at once.
#include <gtest/gtest.h>

#include "AviTestPlans.h"
#include "CAsfMux.h"
#include "CChunkBuilder.h"
#include "CaptureTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "VexoraValues.h"

namespace {

// The major types in text form, compared as strings, so the braces and the capital letters count.
// The first group is a four-character code read low byte first: 73646976 is "vids" and 73647561 is
// "auds".
const wchar_t kVideoMajor[] = L"{73646976-0000-0010-8000-00AA00389B71}";
const wchar_t kAudioMajor[] = L"{73647561-0000-0010-8000-00AA00389B71}";
// At 25 frames a second 60 frames last 2.4 seconds, and 24 sound samples of 0.1 seconds last as
// long, so both streams of the recording end together.
const int kInfoFrames = 60;
const int kInfoPcmSamples = 24;

// The two recordings are made once and only read by the tests, while each test gets its own
// apartment and its own information object, so a selected stream or an opened file doesn't carry
// over.
class MediaInfoTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment com;
        // The small split size is what makes the mux start new RIFF chunks in so short a
        // recording. The assertion below wants at least three, as with a single chunk the test
        // couldn't tell the whole file's values from the first chunk's.
        ScopedEnvironment split(L"VEXORA_AVI_RIFF_SPLIT_BYTES", L"16384");
        s_both = new TempPath(L"info-both.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({CodedVideoPlan(kInfoFrames), PcmPlan(kInfoPcmSamples)}, s_both->Path()));
        ParsedAvi parsed;
        ASSERT_TRUE(ParseAviFile(s_both->Path(), parsed));
        ASSERT_GE(parsed.riffTypes.size(), 3u);
        s_audio = new TempPath(L"info-audio.avi");
        ASSERT_HRESULT_SUCCEEDED(RecordAvi({PcmPlan(kInfoPcmSamples)}, s_audio->Path()));
    }
    static void TearDownTestSuite()
    {
        delete s_both;
        delete s_audio;
    }

    void SetUp() override
    {
        RegisterModules();
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraMediaInfo, NULL, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraMediaInfo, reinterpret_cast<void**>(info.Receive())));
    }

    // Gives back the result unchecked, because some tests open files that must fail.
    HRESULT Open(const std::wstring& path)
    {
        BSTR text = SysAllocString(path.c_str());
        const HRESULT hr = info->put_SourceFile(text);
        SysFreeString(text);
        return hr;
    }
    // The value's type follows from the getter, so counts and durations share one helper. A
    // failing getter is recorded and leaves the type's zero.
    template <class T>
    T Value(HRESULT (STDMETHODCALLTYPE IVexoraMediaInfo::*getter)(T*))
    {
        T value = T();
        EXPECT_HRESULT_SUCCEEDED((info.Get()->*getter)(&value));
        return value;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IVexoraMediaInfo::*getter)(BSTR*))
    {
        BSTR text = NULL;
        EXPECT_HRESULT_SUCCEEDED((info.Get()->*getter)(&text));
        return ToBstrText(text);
    }

    static TempPath* s_both;
    static TempPath* s_audio;
    // The apartment is declared before the object, so members being destroyed in reverse order
    // release the object while COM is still open.
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraMediaInfo> info;
};

TempPath* MediaInfoTest::s_both = NULL;
TempPath* MediaInfoTest::s_audio = NULL;

TEST_F(MediaInfoTest, RecordingOfSeveralRiffChunksGivesTheWholeFilesValues)
{
    ASSERT_HRESULT_SUCCEEDED(Open(s_both->Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_StreamCount), 2);

    // The getters below answer for the selected stream, so the selection has to come first.
    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(0));
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_MajorType), kVideoMajor);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FormatValue), VexoraMediaAviOrWav);
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_CompressionName), L"VXTS");
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameCount), kInfoFrames);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameWidth), 64);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameHeight), 48);
    // A picture's bits per pixel, as the frames' format block states them.
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_BitsPerSample), 24);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_FrameRate), 25.0);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_Duration), kInfoFrames / 25.0);
    // The video rate is in bits per second: the bytes of all frames times 8, divided by 2.4
    // seconds and cut to a whole number. A total of 30000 bytes would give about 100000.
    long bytes = 0;
    for (int n = 0; n < kInfoFrames; ++n)
    {
        bytes += CodedFrameSize(n);
    }
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_VideoDataRate), static_cast<long>(bytes * 8.0 / (kInfoFrames / 25.0)));
    long unused = 0;
    // A value of the other kind of stream fails with its own error and isn't answered with 0. The
    // frame count on the sound stream does the same further down.
    EXPECT_EQ(info->get_SampleRate(&unused), VFW_E_INVALID_MEDIA_TYPE);
    ComPtr<IVexoraMediaType> type;
    ASSERT_HRESULT_SUCCEEDED(info->get_MediaType(type.Receive()));
    BSTR major = NULL;
    ASSERT_HRESULT_SUCCEEDED(type->get_MajorType(&major));
    EXPECT_EQ(ToBstrText(major), kVideoMajor);

    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(1));
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_MajorType), kAudioMajor);
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_CompressionName), L"PCM");
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_SampleRate), 22050);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_BitsPerSample), 16);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_Channels), 1);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_SampleSize), 2);
    // Unlike the video rate this one is in bytes per second: 22050 samples of 2 bytes are 44100.
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_AudioDataRate), 44100);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_Duration), kInfoPcmSamples * 0.1);
    EXPECT_EQ(info->get_FrameCount(&unused), VFW_E_INVALID_MEDIA_TYPE);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_PlayLength), kInfoFrames / 25.0);
    // With two streams the valid numbers are 0 and 1, so 2 is the first to be refused.
    EXPECT_EQ(info->put_SelectedStream(2), E_INVALIDARG);
}

// A file of the toolkit's ASF mux: format value 2 and the same figures as the AVI recording's;
// the next AVI file answers 0 again.
TEST_F(MediaInfoTest, AsfRecordingReportsFormatValueTwoAndItsFigures)
{
    TempPath file(L"info.asf");
    ComPtr<IBaseFilter> mux;
    // The mux is made directly from its creation function, while the object that reads the file
    // comes from the registered module.
    ASSERT_HRESULT_SUCCEEDED(CreateFilter(CAsfMux::CreateInstance, mux));
    ASSERT_HRESULT_SUCCEEDED(
        RecordPlans(mux.Get(), {CodedVideoPlan(kInfoFrames), PcmPlan(kInfoPcmSamples)}, file.Path()));
    ASSERT_HRESULT_SUCCEEDED(Open(file.Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_StreamCount), 2);

    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(0));
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_MajorType), kVideoMajor);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FormatValue), VexoraMediaAsf);
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_CompressionName), L"VXTS");
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameCount), kInfoFrames);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameWidth), 64);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameHeight), 48);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_FrameRate), 25.0);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_Duration), kInfoFrames / 25.0);

    ASSERT_HRESULT_SUCCEEDED(info->put_SelectedStream(1));
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_MajorType), kAudioMajor);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FormatValue), VexoraMediaAsf);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_SampleRate), 22050);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_Duration), kInfoPcmSamples * 0.1);
    // The file is free at once.
    EXPECT_TRUE(DeleteFileW(file.Path().c_str()));

    ASSERT_HRESULT_SUCCEEDED(Open(s_both->Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FormatValue), VexoraMediaAviOrWav);
}

TEST_F(MediaInfoTest, AudioOnlyFileHasNoVideoStream)
{
    ASSERT_HRESULT_SUCCEEDED(Open(s_audio->Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_StreamCount), 1);
    // No stream was selected, so the answer shows that the first one is current right after
    // opening.
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_MajorType), kAudioMajor);
    long unused = 0;
    EXPECT_EQ(info->get_FrameCount(&unused), VFW_E_INVALID_MEDIA_TYPE);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FormatValue), VexoraMediaAviOrWav);
}

TEST_F(MediaInfoTest, WavFileHasPcmValuesAndNoVideo)
{
    // One second of 16-bit mono PCM at 22050 Hz.
    CChunkBuilder out;
    // The chunks are nested, so they are closed from the inside out: the format and the data end
    // before the RIFF list that holds them.
    const size_t riff = out.BeginList(MakeFourCC('R', 'I', 'F', 'F'), MakeFourCC('W', 'A', 'V', 'E'));
    const size_t fmt = out.Begin(MakeFourCC('f', 'm', 't', ' '));
    // The fields follow the order of the wave format: tag, channels, samples per second, bytes per
    // second, bytes per sample block and bits per sample. They must fit together: 1 channel of 16
    // bits is 2 bytes, and 22050 * 2 = 44100.
    out.U16(WAVE_FORMAT_PCM);
    out.U16(1);
    out.U32(22050);
    out.U32(44100);
    out.U16(2);
    out.U16(16);
    out.End(fmt);
    const size_t data = out.Begin(MakeFourCC('d', 'a', 't', 'a'));
    // Silence of 44100 bytes at 44100 bytes a second gives the duration of 1.0 checked below.
    out.Zeros(44100);
    out.End(data);
    out.End(riff);
    TempPath wav(L"info.wav");
    HANDLE file = CreateFileW(wav.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, out.Data().data(), static_cast<DWORD>(out.Size()), &written, NULL);
    // The file was opened without sharing, so it has to be closed before the object can read it.
    // The write is checked only afterwards, so a failure doesn't leave the handle open.
    CloseHandle(file);
    ASSERT_TRUE(wrote);

    ASSERT_HRESULT_SUCCEEDED(Open(wav.Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_StreamCount), 1);
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_MajorType), kAudioMajor);
    EXPECT_EQ(Text(&IVexoraMediaInfo::get_CompressionName), L"PCM");
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_SampleRate), 22050);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_BitsPerSample), 16);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_Channels), 1);
    EXPECT_DOUBLE_EQ(Value(&IVexoraMediaInfo::get_Duration), 1.0);
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FormatValue), VexoraMediaAviOrWav);
    long unused = 0;
    EXPECT_EQ(info->get_FrameCount(&unused), VFW_E_INVALID_MEDIA_TYPE);
}

TEST_F(MediaInfoTest, FileThatIsNotMediaFailsAndTheObjectStaysUsable)
{
    TempPath text(L"info-text.avi");
    HANDLE out = CreateFileW(text.Path().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The 16 is the length of the text without its closing zero. The file has the extension of an
    // AVI file, so it must be refused for its content.
    const BOOL wrote = WriteFile(out, "not a media file", 16, &written, NULL);
    CloseHandle(out);
    ASSERT_TRUE(wrote);
    EXPECT_EQ(Open(text.Path()), VFW_E_INVALID_FILE_FORMAT);
    long count = 0;
    // After a failed open the object holds no file, and its getters say so instead of answering
    // with values of an earlier one.
    EXPECT_EQ(info->get_StreamCount(&count), E_UNEXPECTED);
    TempPath missing(L"info-missing.avi");
    // This path is never created, and the system's own error must come through, distinct from that
    // for a bad format.
    EXPECT_EQ(Open(missing.Path()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_HRESULT_SUCCEEDED(Open(s_audio->Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_StreamCount), 1);
}

TEST_F(MediaInfoTest, FileIsFreeRightAfterTheRead)
{
    TempPath copy(L"info-copy.avi");
    // A copy is used because the file is renamed and deleted, and the other tests still need the
    // shared recording.
    ASSERT_TRUE(CopyFileW(s_both->Path().c_str(), copy.Path().c_str(), FALSE));
    ASSERT_HRESULT_SUCCEEDED(Open(copy.Path()));
    EXPECT_EQ(Value(&IVexoraMediaInfo::get_FrameCount), kInfoFrames);
    const std::wstring renamed = copy.Path() + L".moved";
    // The rename comes before Reset, so it shows that the file was let go of after reading and not
    // only when the object drops its values.
    EXPECT_TRUE(MoveFileW(copy.Path().c_str(), renamed.c_str()));
    ASSERT_HRESULT_SUCCEEDED(info->Reset());
    long count = 0;
    EXPECT_EQ(info->get_StreamCount(&count), E_UNEXPECTED);
    // The file no longer has the name that the TempPath was made with, so it is deleted here under
    // its new one.
    EXPECT_TRUE(DeleteFileW(renamed.c_str()));
}

} // namespace
