// The stream model's StartCapture on real files and the real control: what each overwrite answer
// does, when the area is rounded, and how a start the control refuses is reported.
#include <fstream>

#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxException.h"
#include "CaptureTestSupport.h"
#include "KeldraListHelpers.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"
#include "TempFolder.h"

namespace {

const RECT kStartRegion = {40, 40, 200, 160};

class StartCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kStartRegion));
        recording = Observe(*model->Get(), &recorder);
        // A folder of its own for each case, emptied and removed afterwards.
        folder.reset(new TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(Exists(folder->WidePath()));
    }
    void TearDown() override
    {
        if (Model().GetCaptureState() == CKeldraSourceModel::Capturing)
        {
            Model().StopCapture();
            recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs);
        }
        recording.End();
        model.reset();
        folder.reset();
    }

    CKeldraSourceModel& Model() { return *model->Get(); }
    std::wstring InFolder(const wchar_t* name) const { return folder->WideFile(name); }
    static void WriteFile(const std::wstring& path, const char* text)
    {
        std::ofstream(Narrow(path).c_str(), std::ios::binary) << text;
    }
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    static long long SizeOf(const std::wstring& path)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        {
            return -1;
        }
        return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    // Starts with the answer; false, with the text, when StartCapture threw.
    bool Start(int answer, CString& path, std::string& error)
    {
        ScriptedOverwrite overwrite(answer);
        ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Start);
        ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Round);
        try
        {
            Model().GetStreamModel()->StartCapture(overwrite, interleave, round, NULL, path);
            asked = overwrite.asked.size();
            return true;
        }
        catch (const CVxException& e)
        {
            asked = overwrite.asked.size();
            error = e.GetText();
            return false;
        }
    }
    void RecordAndStop()
    {
        ASSERT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Capturing);
        ASSERT_TRUE(
            WaitUntil([&] { return CapturedFrames(Model().GetCaptureControl().Get()) > 1; }, kCaptureWaitMs, true));
        recorder.Clear();
        Model().StopCapture();
        ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
    }

    ComApartment com{COINIT_APARTMENTTHREADED};
    AnimationWindow animation{kStartRegion.left, kStartRegion.top, kStartRegion.right - kStartRegion.left,
                              kStartRegion.bottom - kStartRegion.top};
    TestServices services;
    std::unique_ptr<SourceModelHolder> model;
    BroadcastRecorder recorder;
    Registration recording;
    std::unique_ptr<TempFolder> folder;
    size_t asked = 0;
};

} // namespace

TEST_F(StartCaptureTest, OverwriteAnswersOnAnExistingFile)
{
    // 1 and 32 write into the file, 16 deletes it first; 8 gives up; any other answer is an error.
    const struct
    {
        int answer;
        bool started;
    } cases[] = {{1, true}, {32, true}, {16, true}, {8, false}, {2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        const std::wstring target = InFolder(L"existing.avi");
        WriteFile(target, "an older recording");
        CString path(Narrow(target).c_str());
        std::string error;
        const bool returned = Start(c.answer, path, error);
        EXPECT_EQ(asked, 1u);
        EXPECT_STREQ(Narrow(target).c_str(), path) << "the target keeps its name";
        if (c.started)
        {
            ASSERT_TRUE(returned) << error;
            RecordAndStop();
            EXPECT_GT(SizeOf(target), 1000) << "the recording was written into the file";
        }
        else
        {
            EXPECT_EQ(returned, c.answer == 8) << error;
            EXPECT_EQ(SizeOf(target), 18) << "the file is left alone";
            EXPECT_NE(Model().GetCaptureState(), CKeldraSourceModel::Capturing);
            EXPECT_NE(Model().GetCaptureState(), CKeldraSourceModel::Preparing);
        }
        DeleteFileW(target.c_str());
    }
}

TEST_F(StartCaptureTest, RenameAnswerTakesTheFirstFreeNumberedName)
{
    const std::wstring target = InFolder(L"take.avi");
    WriteFile(target, "1");
    WriteFile(InFolder(L"other.avi"), "2");
    CString path(Narrow(target).c_str());
    std::string error;
    ASSERT_TRUE(Start(IKeldraOverwriteOptionsCoordinator::Rename, path, error)) << error;
    // "<SRC><NUM>" counts on for the whole process: the name is "take" and a number.
    const std::string recorded = static_cast<const char*>(path);
    EXPECT_EQ(recorded.find(Narrow(InFolder(L"take"))), 0u) << recorded;
    EXPECT_NE(recorded, Narrow(target));
    EXPECT_EQ(recorded.substr(recorded.size() - 4), ".avi");
    RecordAndStop();
    EXPECT_EQ(recorder.Last(CaptureCompletedMessageId)->file, recorded);
    EXPECT_EQ(SizeOf(target), 1) << "the existing file is untouched";
}

TEST_F(StartCaptureTest, ANumberedNameTooLongIsRefused)
{
    // A target of 259 characters, the longest there is: its numbered name has 260 or more.
    std::wstring name(259 - folder->WidePath().size() - 1 - 4, L'n');
    const std::wstring target = InFolder((name + L".avi").c_str());
    ASSERT_EQ(target.size(), 259u);
    WriteFile(target, "1");
    ASSERT_TRUE(Exists(target));
    CString path(Narrow(target).c_str());
    std::string error;
    EXPECT_FALSE(Start(IKeldraOverwriteOptionsCoordinator::Rename, path, error));
    EXPECT_EQ(error.find("The file name or extension is too long."), 0u) << error;
    EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Stopped);
    DeleteFileW(target.c_str());
}

TEST_F(StartCaptureTest, RoundingIsAskedOnlyForAnAreaThatNeedsIt)
{
    RefPtr<CKeldraSourceStreamModel> stream = Model().GetStreamModel();
    RefPtr<CKeldraSourceScreenCaptureModel> screen = Model().GetScreenCaptureModel();
    const struct
    {
        LONG right;
        BOOL roundOption;
        int format;
        int asked;
    } cases[] = {
        {200, TRUE, 0, 0},  // 160 wide: already rounded, never asked
        {203, FALSE, 0, 0}, // rounding off for AVI
        {203, TRUE, 0, 1},
        {203, FALSE, 9, 1}, // ASF asks even with the option off
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.right);
        screen->SetRegion({kStartRegion.left, kStartRegion.top, c.right, kStartRegion.bottom});
        stream->SetRoundVideoSize(c.roundOption);
        stream->SetTargetFormat(c.format);
        ScriptedOverwrite overwrite(IKeldraOverwriteOptionsCoordinator::Overwrite);
        ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Start);
        // Declined: nothing starts, and the area stays as it is.
        ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Decline);
        CString path(Narrow(InFolder(L"round.avi")).c_str());
        try
        {
            stream->StartCapture(overwrite, interleave, round, NULL, path);
        }
        catch (const CVxException&)
        {
            // A start that the control refuses (ASF) is not what this case measures.
        }
        EXPECT_EQ(round.asked, c.asked);
        EXPECT_EQ(screen->GetCaptureWidth(), c.right - kStartRegion.left);
        if (Model().GetCaptureState() == CKeldraSourceModel::Capturing)
        {
            Model().StopCapture();
            ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, kCaptureWaitMs));
        }
        recorder.Clear();
    }
    stream->SetTargetFormat(0);
}

TEST_F(StartCaptureTest, AModeTheControlRefusesGivesTheStartTextAndTheCodecHint)
{
    RefPtr<CKeldraSourceStreamModel> stream = Model().GetStreamModel();
    // A WAV target records sound only: the control refuses the video start mode for it.
    stream->SetTargetFormat(2);
    // Another codec of the system, which may not take every size.
    CString otherCodec;
    RefPtr<IVexoraDeviceList> codecs;
    ASSERT_HRESULT_SUCCEEDED(Model().GetCaptureControl()->get_VideoCompressors(codecs.Receive()));
    CStringArray names;
    CStringArray friendlyNames;
    ListEntryNames(codecs.Get(), names, friendlyNames);
    for (INT_PTR i = 0; i < names.GetSize() && otherCodec.IsEmpty(); ++i)
    {
        CString friendly = friendlyNames[i];
        friendly.MakeLower();
        otherCodec = friendly.Find("kova ") < 0 ? names[i] : CString();
    }
    const struct
    {
        CString compressor;
        bool hint;
    } cases[] = {{CKeldraSourceStreamModel::DefaultVideoCompressor, false}, {"", false}, {otherCodec, true}};
    for (const auto& c : cases)
    {
        if (c.compressor.IsEmpty() && c.hint)
        {
            continue;
        }
        SCOPED_TRACE(static_cast<const char*>(c.compressor));
        stream->SetVideoCompressor(c.compressor);
        CString path(Narrow(InFolder(L"refused.wav")).c_str());
        std::string error;
        EXPECT_FALSE(Start(IKeldraOverwriteOptionsCoordinator::Overwrite, path, error));
        EXPECT_EQ(error.find("Can't start capturing using the current settings."), 0u) << error;
        EXPECT_EQ(error.find("Kova Screen Capture Encoder") != std::string::npos, c.hint) << error;
        EXPECT_EQ(Model().GetCaptureState(), CKeldraSourceModel::Stopped);
    }
    stream->SetTargetFormat(0);
}
