// The application settings model in the Wine session: the first start's values and folders, the
// F12 refusal, a stored F12, the hot keys on the session's desktop with one held by another
// process, and the atoms' lifetime.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKeldraAppSettingsModel.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CVxHotkeyWnd.h"
#include "KeldraSettingsPaths.h"
#include "RefPtr.h"
#include "SessionHolders.h"
#include "VxHotKeys.h"

namespace {

const char kF12Text[] =
    "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key.";
const char* const kAtomNames[] = {"KOVA_KELDRA_STARTCAPTURE_HK", "KOVA_KELDRA_PAUSECAPTURE_HK",
                                  "KOVA_KELDRA_CAPTUREFRAME_HK"};

template <class Model>
std::vector<BYTE> Store(Model& model)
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

void Load(CKeldraAppSettingsModel& model, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    model.Serialize(ar);
    ar.Close();
}

RefPtr<CKeldraAppSettingsModel> NewModel()
{
    return RefPtr<CKeldraAppSettingsModel>(new CKeldraAppSettingsModel());
}

std::string RegisterError(CKeldraAppSettingsModel& model)
{
    try
    {
        model.RegisterHotkeys();
    }
    catch (const CVxException& e)
    {
        return e.GetText();
    }
    return "registered";
}

} // namespace

TEST(AppSettingsModel, FirstStartValues)
{
    RefPtr<CKeldraAppSettingsModel> model = NewModel();
    const BOOL flags[] = {
        model->GetWarnUnstableCompressors(),
        model->GetShowCapturingReport(),
        model->GetShowTrayIcon(),
        model->GetPlayWholeScreen(),
        model->GetBeepOnStartStop(),
        model->GetMinimizeOnCaptureStart(),
        model->GetActivateAfterCapture(),
        model->GetMinimizeOnSelectingSource(),
        model->GetActivateAfterSelectingSource(),
        model->GetMinimizeDuringAreaSelection(),
        model->GetVerifyAssociation(),
        model->GetWarnLargePreview(),
        model->GetWarnFullInterleave(),
        model->GetNotifyPreviewDisabled(),
        model->GetWarnRoundToFour(),
    };
    for (size_t i = 0; i < std::size(flags); ++i)
    {
        EXPECT_TRUE(flags[i]) << i;
    }
    EXPECT_FALSE(model->GetWaitBeforeCapture());
    EXPECT_FALSE(model->GetPreviewOnStart());
    EXPECT_EQ(VK_F10, model->GetStartStopHotkeyKey());
    EXPECT_EQ(0, model->GetStartStopHotkeyModifiers());
    EXPECT_EQ(VK_F8, model->GetPauseResumeHotkeyKey());
    EXPECT_EQ(0, model->GetPauseResumeHotkeyModifiers());
    EXPECT_EQ('N', model->GetCaptureFrameHotkeyKey());
    EXPECT_EQ(HOTKEYF_SHIFT | HOTKEYF_CONTROL, model->GetCaptureFrameHotkeyModifiers());
    EXPECT_EQ(0, model->GetStartDelay());
    EXPECT_STREQ("", model->GetLastWorklistPath());
    EXPECT_EQ(1, model->GetAudioReplacerSettings());
    int player[CKeldraAppSettingsModel::kPlayerValueCount] = {};
    model->GetPlayerSettings(player);
    EXPECT_EQ(std::vector<int>({1, 1, 0, -1, -1, -1, -1, 0, 0, -2000, 0, 3, 0}),
              std::vector<int>(std::begin(player), std::end(player)));

    char temp[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, temp));
    char documents[MAX_PATH] = "";
    ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, documents, CSIDL_PERSONAL, FALSE));
    EXPECT_STREQ(temp, model->GetTempFolder());
    EXPECT_STREQ(documents, model->GetDocumentsFolder());
    JoinFilesOptions join;
    join.sourceFiles.Add("C:\\keep.avi");
    model->GetJoinFilesSettings(join);
    EXPECT_TRUE(join.warning);
    EXPECT_EQ(std::string(documents) + "\\JoinDest.avi", join.destinationFile.GetString());
    EXPECT_STREQ("", join.addFilesFolder);
    EXPECT_NE(nullptr, join.icon);
    ASSERT_EQ(1, join.sourceFiles.GetSize());
    CString wizardTarget;
    int sourceKind = -1;
    BOOL desktopArea = TRUE;
    model->GetWizardSourceSelection(wizardTarget, sourceKind, desktopArea);
    EXPECT_EQ(std::string(documents) + "\\Capture.avi", wizardTarget.GetString());
    EXPECT_EQ(0, sourceKind);
    EXPECT_FALSE(desktopArea);

    // The archive is the stored record of these values, whose bytes the host tree fixes.
    CKeldraAppSettingsRecord expected;
    expected.tempFolder = temp;
    expected.documentsFolder = documents;
    expected.joinDestination = join.destinationFile;
    expected.wizardTargetFile = wizardTarget;
    EXPECT_EQ(Store(expected), Store(*model));
}

TEST(AppSettingsModel, ItsFilesGoInTheFolderWhenTheJoinedPathFits)
{
    char current[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetCurrentDirectoryA(MAX_PATH, current));
    const std::string driveRoot =
        std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(current[0])))) + ":\\";
    const std::string fits = "C:\\" + std::string(243, 'd');    // 246 + 1 + 12 = 259 characters
    const std::string tooLong = "C:\\" + std::string(247, 'd'); // 250 + 1 + 12 = 263 characters
    struct Case
    {
        std::string folder;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\Docs", "C:\\Docs\\JoinDest.avi"}, {"C:\\Docs\\", "C:\\Docs\\JoinDest.avi"},
        {fits, fits + "\\JoinDest.avi"},        {tooLong, "JoinDest.avi"},
        {"", driveRoot + "JoinDest.avi"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, GetPathInFolder(c.folder.c_str(), "JoinDest.avi").GetString()) << c.folder;
    }
}

TEST(AppSettingsModel, JoinSettingsTakeTheTextsAndTheFlagOnly)
{
    RefPtr<CKeldraAppSettingsModel> model = NewModel();
    JoinFilesOptions join;
    model->GetJoinFilesSettings(join);
    const std::vector<BYTE> before = Store(*model);
    model->SetJoinFilesSettings(join);
    EXPECT_EQ(before, Store(*model));

    JoinFilesOptions changed;
    changed.warning = FALSE;
    changed.addFilesFolder = "C:\\add";
    changed.destinationFile = "C:\\out.avi";
    changed.videoCompressorName = "video";
    changed.audioCompressorName = "audio";
    changed.icon = reinterpret_cast<HICON>(static_cast<LONG_PTR>(0x1234));
    model->SetJoinFilesSettings(changed);
    JoinFilesOptions read;
    model->GetJoinFilesSettings(read);
    EXPECT_FALSE(read.warning);
    EXPECT_STREQ("C:\\add", read.addFilesFolder);
    EXPECT_STREQ("C:\\out.avi", read.destinationFile);
    EXPECT_STREQ("video", read.videoCompressorName);
    EXPECT_STREQ("audio", read.audioCompressorName);
    EXPECT_EQ(join.icon, read.icon);
}

TEST(AppSettingsModel, EachHotkeySetterRefusesF12WithAnyModifiers)
{
    using Setter = void (CKeldraAppSettingsModel::*)(WORD, WORD);
    using Getter = WORD (CKeldraAppSettingsModel::*)() const;
    struct Case
    {
        const char* name;
        Setter set;
        Getter key;
        Getter modifiers;
    };
    const Case cases[] = {
        {"start/stop", &CKeldraAppSettingsModel::SetStartStopHotkey, &CKeldraAppSettingsModel::GetStartStopHotkeyKey,
         &CKeldraAppSettingsModel::GetStartStopHotkeyModifiers},
        {"pause/resume", &CKeldraAppSettingsModel::SetPauseResumeHotkey,
         &CKeldraAppSettingsModel::GetPauseResumeHotkeyKey, &CKeldraAppSettingsModel::GetPauseResumeHotkeyModifiers},
        {"capture frame", &CKeldraAppSettingsModel::SetCaptureFrameHotkey,
         &CKeldraAppSettingsModel::GetCaptureFrameHotkeyKey, &CKeldraAppSettingsModel::GetCaptureFrameHotkeyModifiers},
    };
    RefPtr<CKeldraAppSettingsModel> model = NewModel();
    for (const Case& c : cases)
    {
        (model.Get()->*c.set)('K', HOTKEYF_ALT);
        for (WORD modifiers = 0; modifiers <= (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT);
             ++modifiers)
        {
            try
            {
                (model.Get()->*c.set)(VK_F12, modifiers);
                ADD_FAILURE() << c.name << " took F12 with modifiers " << modifiers;
            }
            catch (const CVxException& e)
            {
                EXPECT_STREQ(kF12Text, e.GetText()) << c.name;
            }
            EXPECT_EQ('K', (model.Get()->*c.key)()) << c.name;
            EXPECT_EQ(HOTKEYF_ALT, (model.Get()->*c.modifiers)()) << c.name;
        }
        (model.Get()->*c.set)(VK_F11, HOTKEYF_SHIFT);
        EXPECT_EQ(VK_F11, (model.Get()->*c.key)()) << c.name;
        EXPECT_EQ(HOTKEYF_SHIFT, (model.Get()->*c.modifiers)()) << c.name;
    }
}

TEST(AppSettingsModel, AStoredF12AppliesTheFlagsAndStopsThere)
{
    struct Case
    {
        const char* name;
        CKeldraAppSettingsRecord::Hotkey CKeldraAppSettingsRecord::*f12;
        int keysApplied;
    };
    const Case cases[] = {
        {"start/stop", &CKeldraAppSettingsRecord::startStop, 0},
        {"pause/resume", &CKeldraAppSettingsRecord::pauseResume, 1},
        {"capture frame", &CKeldraAppSettingsRecord::captureFrame, 2},
    };
    for (const Case& c : cases)
    {
        CKeldraAppSettingsRecord stored;
        std::fill(std::begin(stored.flags), std::end(stored.flags), 0);
        stored.startStop = {'A', HOTKEYF_ALT};
        stored.pauseResume = {'B', HOTKEYF_ALT};
        stored.captureFrame = {'C', HOTKEYF_ALT};
        stored.*c.f12 = {VK_F12, 0};
        stored.startDelay = 7;
        stored.audioReplacerValue = 5;

        RefPtr<CKeldraAppSettingsModel> model = NewModel();
        try
        {
            Load(*model, Store(stored));
            ADD_FAILURE() << c.name << ": a stored F12 loaded";
        }
        catch (const CVxException& e)
        {
            EXPECT_STREQ(kF12Text, e.GetText()) << c.name;
        }
        EXPECT_FALSE(model->GetShowTrayIcon()) << c.name;
        EXPECT_FALSE(model->GetWarnRoundToFour()) << c.name;
        EXPECT_FALSE(model->GetWarnUnstableCompressors()) << c.name;
        const WORD keys[] = {model->GetStartStopHotkeyKey(), model->GetPauseResumeHotkeyKey(),
                             model->GetCaptureFrameHotkeyKey()};
        const WORD firstStart[] = {VK_F10, VK_F8, 'N'};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(k < c.keysApplied ? 'A' + k : firstStart[k], keys[k]) << c.name << " key " << k;
        }
        EXPECT_EQ(0, model->GetStartDelay()) << c.name;
        EXPECT_EQ(1, model->GetAudioReplacerSettings()) << c.name;
    }
}

TEST(AppSettingsModel, AKeyHeldByAnotherProcessIsNamedAndTheOthersStayRegistered)
{
    CVxHotkeyWnd window;
    ASSERT_TRUE(window.Create());
    RefPtr<CKeldraAppSettingsModel> model = NewModel();
    model->SetHotkeyWnd(&window);
    {
        HotkeyHolder holder(VK_F8, 0);
        ASSERT_TRUE(holder.Holds());
        EXPECT_EQ(std::string("Failed to set the following hotkey(s):\n\n"
                              "   - Pause/Resume Capturing.\n"
                              "\nHotkey(s) may be in use by other application(s)."),
                  RegisterError(*model));
        // Taken: the model's two keys and the other process's.
        EXPECT_EQ(0, ProbeHotKey(VK_F10, 0));
        EXPECT_EQ(0, ProbeHotKey('N', MOD_SHIFT | MOD_CONTROL));
        EXPECT_EQ(0, ProbeHotKey(VK_F8, 0));
        model->UnregisterHotkeys();
        EXPECT_EQ(3, ProbeHotKey(VK_F10, 0));
        EXPECT_EQ(3, ProbeHotKey('N', MOD_SHIFT | MOD_CONTROL));
    }
    // All three named when all three are taken; none when all are free.
    ASSERT_EQ("registered", RegisterError(*model));
    RefPtr<CKeldraAppSettingsModel> second = NewModel();
    EXPECT_EQ(std::string("Failed to set the following hotkey(s):\n\n"
                          "   - Start/Stop Capturing.\n"
                          "   - Pause/Resume Capturing.\n"
                          "   - Capture Next Frame.\n"
                          "\nHotkey(s) may be in use by other application(s)."),
              RegisterError(*second));
    model->UnregisterHotkeys();
    EXPECT_EQ(3, ProbeHotKey(VK_F8, 0));
    window.DestroyWindow();
}

// The hot keys' atoms are global: they belong to the whole session, where another copy of the
// program may hold the same names. The model adds one reference to each, its ids name them, and it
// gives its references back when it goes, whoever else holds the names.
TEST(AppSettingsModel, TheAtomsLiveAsLongAsTheModel)
{
    for (const bool heldElsewhere : {false, true})
    {
        SCOPED_TRACE(heldElsewhere ? "another program of the session holds the names" : "the model alone");
        std::unique_ptr<GlobalAtomHolder> other;
        if (heldElsewhere)
        {
            other.reset(new GlobalAtomHolder({kAtomNames[0], kAtomNames[1], kAtomNames[2]}));
            ASSERT_TRUE(other->Holds());
        }
        const AtomReferencesTaken taken({kAtomNames[0], kAtomNames[1], kAtomNames[2]});
        RefPtr<CKeldraAppSettingsModel> model = NewModel();
        const ATOM ids[] = {model->GetStartStopHotkeyId(), model->GetPauseResumeHotkeyId(),
                            model->GetCaptureFrameHotkeyId()};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NE(0, ids[i]) << kAtomNames[i];
            EXPECT_EQ(kAtomNames[i], GlobalAtomName(ids[i]));
        }
        EXPECT_EQ(std::vector<int>({1, 1, 1}), taken.Now()) << "one reference each while the model lives";
        model.Reset();
        EXPECT_EQ(std::vector<int>({0, 0, 0}), taken.Now()) << "given back when the model goes";
    }
}
