// The "Source" archive of the capture source model on the real control and filter: a round trip
// gives the same bytes (a custom cursor picture among them), another signature changes nothing,
// loading goes through the setters, and a model without the screen capture filter keeps the
// blocks after it in place.
#include <iostream>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CaptureTestSupport.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"
#include "Registration.h"

namespace {

const RECT kArchiveRegion = {40, 40, 200, 160};
// One of the filter's stock cursor pictures other than the arrow.
const int kArchiveCursorIcon = 5;

std::vector<BYTE> Store(CKeldraSourceModel& model)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    model.Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(CKeldraSourceModel& model, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    model.Serialize(ar);
    ar.Close();
}

class SourceArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterModules(); }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    BroadcastRecorder recorder;
};

} // namespace

TEST_F(SourceArchiveTest, ARoundTripGivesTheSameBytes)
{
    SourceModelHolder holder(services, kArchiveRegion);
    // A custom cursor picture, which the actual-cursor flag stored after it must not replace.
    holder->GetScreenCaptureModel()->SetCursorOption(CKeldraSourceScreenCaptureModel::CustomCursor);
    holder->GetScreenCaptureModel()->SetCursorIcon(kArchiveCursorIcon);
    const std::vector<BYTE> stored = Store(*holder.Get());
    const char signature[] = "Vexora CAPTURING SOURCE";
    ASSERT_GT(stored.size(), sizeof(signature));
    EXPECT_EQ(stored[0], sizeof(signature) - 1);
    EXPECT_EQ(0, memcmp(&stored[1], signature, sizeof(signature) - 1));

    holder->GetStreamModel()->SetCaptureMode(2);
    holder->GetStreamModel()->SetFrameDelay(0.75);
    holder->GetScreenCaptureModel()->SetCursorOption(CKeldraSourceScreenCaptureModel::NoCursor);
    holder->GetScreenCaptureModel()->SetRegion({0, 0, 64, 48});
    ASSERT_NE(Store(*holder.Get()), stored);

    Registration recording = Observe(*holder.Get(), &recorder);
    try
    {
        Load(*holder.Get(), stored);
    }
    catch (const CVxException& e)
    {
        FAIL() << "loading failed: " << e.GetText() << " after " << recorder.Received().size() << " broadcasts";
    }
    recording.End();
    EXPECT_EQ(Store(*holder.Get()), stored);
    EXPECT_EQ(holder->GetStreamModel()->GetCaptureMode(), 0);
    EXPECT_EQ(holder->GetScreenCaptureModel()->GetCaptureWidth(), 160);
    EXPECT_EQ(holder->GetScreenCaptureModel()->GetCursorOption(), CKeldraSourceScreenCaptureModel::CustomCursor);
    EXPECT_EQ(holder->GetScreenCaptureModel()->GetCursorIcon(), kArchiveCursorIcon);
    // The filter keeps its settings for the programs after this one: the actual cursor again.
    holder->GetScreenCaptureModel()->SetCursorOption(CKeldraSourceScreenCaptureModel::ActualCursor);

    // Loading applies every value through its setter, so it broadcasts like a user change: the
    // ten window options and the nine area values of the filter each once, the settings last.
    EXPECT_EQ(recorder.Count(FilterWindowOptionsChangedMessageId), 10u);
    EXPECT_EQ(recorder.Count(FilterAreaChangedMessageId), 9u);
    EXPECT_GE(recorder.Count(SourceDevicesChangedMessageId), 2u);
    EXPECT_EQ(recorder.Count(CaptureModeChangedMessageId), 1u);
    ASSERT_FALSE(recorder.Received().empty());
    EXPECT_EQ(recorder.Received().back().typeId, SourceSettingsChangedMessageId);
}

TEST_F(SourceArchiveTest, AnotherSignatureChangesNothing)
{
    SourceModelHolder holder(services, kArchiveRegion);
    std::vector<BYTE> stored = Store(*holder.Get());
    stored[1] = 'X';
    const CString videoDevice = holder->GetVideoDeviceName();
    Registration recording = Observe(*holder.Get(), &recorder);
    EXPECT_THROW(Load(*holder.Get(), stored), CVxException);
    recording.End();
    EXPECT_TRUE(recorder.Received().empty());
    EXPECT_STREQ(videoDevice, holder->GetVideoDeviceName());
}

TEST_F(SourceArchiveTest, WithoutTheScreenCaptureFilterTheBlocksStayInPlace)
{
    RefPtr<CKeldraSourceModel> model(new CKeldraSourceModel(services));
    ASSERT_FALSE(model->HasVideoDevice());
    ASSERT_FALSE(model->GetScreenCaptureModel());
    const std::vector<BYTE> stored = Store(*model);
    Load(*model, stored);
    EXPECT_EQ(Store(*model), stored);
}

TEST_F(SourceArchiveTest, SelectingTheScreenCaptureFilterAttachesIt)
{
    RefPtr<CKeldraSourceModel> model(new CKeldraSourceModel(services));
    ASSERT_FALSE(model->GetScreenCaptureModel());
    model->SetVideoDevice(CKeldraSourceModel::ScreenCaptureMoniker);
    EXPECT_TRUE(model->GetScreenCaptureModel());
    EXPECT_NO_THROW(model->GetTorvex());
}

TEST_F(SourceArchiveTest, WithoutAVideoDeviceTheSoundQuestionIsTheAudioDevicesAlone)
{
    RefPtr<CKeldraSourceModel> model(new CKeldraSourceModel(services));
    model->SetAudioDevice("");
    ASSERT_FALSE(model->HasVideoDevice());
    EXPECT_FALSE(model->IsAudioAvailable());
    // Without a notification window a delayed stop has nowhere to go and does nothing.
    Registration recording = Observe(*model, &recorder);
    model->PostDelayedStop();
    PumpMessagesFor(100);
    recording.End();
    EXPECT_TRUE(recorder.Received().empty());
}

TEST_F(SourceArchiveTest, AVanishedSoundDeviceGivesTheFirstTheControlAccepts)
{
    SourceModelHolder holder(services, kArchiveRegion);
    holder->SetAudioDevice("");
    ASSERT_TRUE(holder->GetAudioDeviceName().IsEmpty());
    // The sound device is the first value after the signature: a name no machine lists.
    const std::vector<BYTE> stored = Store(*holder.Get());
    const size_t at = 1 + stored[0];
    ASSERT_EQ(stored[at], 0u) << "the stored sound device is not the empty name";
    const std::string vanished = "@device:cm:{00000000-0000-0000-0000-000000000000}\\gone";
    std::vector<BYTE> patched(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(at));
    patched.push_back(static_cast<BYTE>(vanished.size()));
    patched.insert(patched.end(), vanished.begin(), vanished.end());
    patched.insert(patched.end(), stored.begin() + static_cast<std::ptrdiff_t>(at) + 1, stored.end());

    // What the control accepts first, asked of a control of its own.
    RefPtr<CKeldraSpare> spare;
    services.GetSpare(spare);
    RefPtr<IVexoraCapture> other = spare->GetCaptureControl();
    const BOOL anyAccepted = SelectFirstAudioCaptureDevice(other.Get());
    const CString expected = anyAccepted ? GetCaptureAudioDeviceName(other.Get()) : CString();

    Load(*holder.Get(), patched);
    EXPECT_STREQ(expected, holder->GetAudioDeviceName());
    EXPECT_EQ(anyAccepted, holder->IsAudioAvailable());
    if (!anyAccepted)
    {
        std::cout << "no sound capture device in this session: the vanished device leaves none\n";
    }
}
