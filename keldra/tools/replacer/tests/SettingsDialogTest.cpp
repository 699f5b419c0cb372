// The replacer's Settings dialog on the toolkit's real capture and convert controls, and on a
// scripted convert control for the choices the real lists never offer (an entry without a name,
// a codec known to be unstable); every dialog and box is driven by the dialog test driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMMAudioReplacerSettingsDlg.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "KeldraReplacerResources.h"
#include "NarrationClips.h"
#include "ScriptedConvertControl.h"
#include "WaitUntil.h"

namespace {

const DWORD kBoxWaitMs = 15000;

// The combo box's entries in the order shown. SendMessage returns only after the dialog's thread
// has answered, so each text is complete when it is stored.
std::vector<std::string> Texts(DriverWindow& w, int combo)
{
    const HWND box = w.Item(combo);
    std::vector<std::string> texts;
    const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[256] = {};
        ::SendMessageA(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// Positions count from 0, and a combo box with no selection gives -1.
int Position(DriverWindow& w, int combo)
{
    return static_cast<int>(::SendMessageA(w.Item(combo), CB_GETCURSEL, 0, 0));
}

// The user picks the entry: the selection, then the change the combo box reports. Posted, so a
// question it raises can be answered by the script.
void Choose(DriverWindow& w, int combo, int position)
{
    // CB_SETCURSEL does not notify the parent window, so the change has to be reported by hand. As
    // that report is only posted, callers must wait for its effect before checking it.
    const HWND box = w.Item(combo);
    ::SendMessageA(box, CB_SETCURSEL, position, 0);
    ::PostMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// Carries the dialog to leave out into the enumeration and the box found back out of it, through
// the single parameter the callback gets.
struct BoxSearch
{
    HWND dialog;
    HWND found;
};

// Called by the platform for each window of the thread, with its own calling convention.
BOOL CALLBACK FindBox(HWND window, LPARAM param)
{
    BoxSearch* s = reinterpret_cast<BoxSearch*>(param);
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof(name));
    // "#32770" is the window class Windows gives dialog and message boxes. The dialog itself has
    // it too and must be excluded by its handle.
    if (window != s->dialog && ::IsWindowVisible(window) && std::string(name) == "#32770")
        s->found = window;
    // Returning false ends the enumeration at the first match.
    return s->found == nullptr;
}

// A dialog box of the dialog's thread other than the dialog itself, waited for.
HWND WaitForBox(DriverWindow& w)
{
    BoxSearch search = {w.Handle(), nullptr};
    WaitUntil(
        [&] {
            ::EnumThreadWindows(::GetWindowThreadProcessId(w.Handle(), nullptr), FindBox,
                                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        kBoxWaitMs);
    // Still null if no box came up in time; Answer turns that into a test failure.
    return search.found;
}

// Answers the box the dialog raised and waits until it is gone.
void Answer(HWND box, int button, std::string& text)
{
    // A failed ASSERT leaves only this function, which must return void for it; the script that
    // called it goes on.
    ASSERT_NE(box, nullptr) << "no question was asked";
    DriverWindow question(box);
    // Read before the click, since the box and its text are gone afterwards.
    text = question.Text(0xFFFF);
    question.Click(button);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(box); }, kBoxWaitMs));
}

// Works out from the list itself which texts the combo box should show. Entries without a name are
// dropped, and a named one without a friendly name becomes "Unknown": (kova, Kova Speech), (empty,
// Nameless), (plain, empty) gives "Kova Speech", "Unknown".
std::vector<std::string> NamedEntries(IVexoraProcessorList* list)
{
    std::vector<std::string> names;
    long count = 0;
    EXPECT_HRESULT_SUCCEEDED(list->get_Count(&count));
    for (long i = 0; i < count; ++i)
    {
        RefPtr<IVexoraDeviceEntry> entry;
        EXPECT_HRESULT_SUCCEEDED(list->get_Item(i, entry.Receive()));
        BSTR name = nullptr;
        BSTR friendly = nullptr;
        entry->get_Name(&name);
        entry->get_FriendlyName(&friendly);
        // A null BSTR stands for an empty string, so both forms count as no name.
        if (name && *name)
        {
            char text[256] = {};
            WideCharToMultiByte(CP_ACP, 0, friendly ? friendly : L"", -1, text, sizeof(text), nullptr, nullptr);
            names.push_back(*text ? text : "Unknown");
        }
        // The getters hand over ownership of the strings; SysFreeString accepts null, so no check
        // is needed.
        SysFreeString(name);
        SysFreeString(friendly);
    }
    return names;
}

// Members are destroyed in reverse order, so m_settings lets go of its controls before m_com
// closes the apartment they live in. m_com must therefore stay declared first.
class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterToolkit();
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IVexoraCapture,
                                                  reinterpret_cast<void**>(m_settings.capture.Receive())));
        // As the replacer starts it: the first sound device.
        RefPtr<IVexoraDeviceList> devices;
        ASSERT_HRESULT_SUCCEEDED(m_settings.capture->get_AudioDevices(devices.Receive()));
        ASSERT_HRESULT_SUCCEEDED(devices->Select(0));
    }

    // The driver has to be started first, because DoModal does not return until the script has
    // closed the dialog.
    INT_PTR Run(DialogDriver& driver)
    {
        CMMAudioReplacerSettingsDlg dialog(nullptr);
        dialog.SetSettings(&m_settings);
        driver.Start();
        return dialog.DoModal();
    }

    ComApartment m_com{COINIT_APARTMENTTHREADED};
    AudioReplacerSettings m_settings;
};

TEST_F(SettingsDialogTest, RealListsOfferNoneFirstAndEveryNamedEntryAndNoneSelectsNothingWithoutAQuestion)
{
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, nullptr, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                              reinterpret_cast<void**>(m_settings.convert.Receive())));
    RefPtr<IVexoraDeviceList> recording;
    RefPtr<IVexoraProcessorList> target;
    ASSERT_HRESULT_SUCCEEDED(m_settings.capture->get_AudioCompressors(recording.Receive()));
    ASSERT_HRESULT_SUCCEEDED(recording->Select(0));
    ASSERT_HRESULT_SUCCEEDED(m_settings.convert->get_AudioCompressors(target.Receive()));
    // Taken before the dialog opens, so the comparison does not depend on anything the dialog does
    // to the list.
    std::vector<std::string> expected = NamedEntries(target.Get());
    ASSERT_FALSE(expected.empty());
    expected.insert(expected.begin(), "<None>");

    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            EXPECT_EQ(w.Caption(), "Settings");
            EXPECT_EQ(Texts(w, IDC_MMAUDIOREPLACER_DEVICE).at(0), "<None>");
            // "<None>" takes position 0, so the list's entry 0, selected beforehand, stands at
            // position 1.
            EXPECT_EQ(Position(w, IDC_MMAUDIOREPLACER_DEVICE), 1);
            EXPECT_EQ(Position(w, IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR), 1);
            EXPECT_TRUE(w.Enabled(IDC_MMAUDIOREPLACER_DEVICE_PROPERTIES));
            EXPECT_EQ(Texts(w, IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR), expected);
            EXPECT_EQ(Position(w, IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR), 0);
            EXPECT_FALSE(w.Enabled(IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR_PROPERTIES));
            EXPECT_TRUE(w.Checked(IDC_MMAUDIOREPLACER_UNSTABLE_WARNING));
            Choose(w, IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR, 0);
            Choose(w, IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR, static_cast<int>(expected.size()) - 1);
            w.PostClick(IDCANCEL);
        },
        "Settings");
    EXPECT_EQ(Run(driver), IDCANCEL);
    EXPECT_EQ(driver.Finish(), "");
    long index = 0;
    ASSERT_HRESULT_SUCCEEDED(recording->get_SelectedIndex(&index));
    // Both choices took effect although the dialog was cancelled: they are applied when made, not
    // on closing. "<None>" shows as -1.
    EXPECT_EQ(index, -1);
    ASSERT_HRESULT_SUCCEEDED(target->get_SelectedIndex(&index));
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(target->get_Count(&count));
    // The last text in the combo box was chosen; it is the list's last entry only as long as that
    // entry has a name.
    EXPECT_EQ(index, count - 1);
}

TEST_F(SettingsDialogTest, EachChoiceSelectsTheEntryItNamesAndAnUnstableCodecAsksWhileTheFlagIsSet)
{
    // Lives on this function's stack while m_settings belongs to the fixture and outlives it, so
    // the reference has to be dropped before the test ends.
    ScriptedConvertControl convert;
    // The nameless second entry is not shown, so positions and indexes drift apart: position 1 is
    // entry 0, position 2 is entry 2 and position 3 is entry 3.
    convert.audioCompressors.entries = {
        {L"kova", L"Kova Speech"}, {L"", L"Nameless"}, {L"wm", L"WM Speech Encoder DMO"}, {L"plain", L""}};
    m_settings.convert = RefPtr<IVexoraConvert>(&convert);
    const int combo = IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR;
    const int properties = IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR_PROPERTIES;
    std::string warning;
    std::string second;

    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            const std::vector<std::string> texts = {"<None>", "Kova Speech", "WM Speech Encoder DMO", "Unknown"};
            EXPECT_EQ(Texts(w, combo), texts);
            EXPECT_FALSE(w.Enabled(properties));
            // The entry after the unnamed one is the list's fourth.
            Choose(w, combo, 3);
            // The selection changes on the dialog's thread some time after the posted message,
            // hence the wait.
            EXPECT_TRUE(WaitUntil([&] { return convert.audioCompressors.selected == 3; }, kBoxWaitMs));
            EXPECT_TRUE(w.Enabled(properties));
            // No keeps the earlier choice in the control and the combo box.
            Choose(w, combo, 2);
            Answer(WaitForBox(w), IDNO, warning);
            EXPECT_EQ(convert.audioCompressors.selected, 3);
            EXPECT_EQ(Position(w, combo), 3);
            Choose(w, combo, 2);
            Answer(WaitForBox(w), IDYES, second);
            EXPECT_TRUE(WaitUntil([&] { return convert.audioCompressors.selected == 2; }, kBoxWaitMs));
            // None never asks; with the flag cleared, the unstable codec does not either.
            Choose(w, combo, 0);
            EXPECT_TRUE(WaitUntil([&] { return convert.audioCompressors.selected == -1; }, kBoxWaitMs));
            EXPECT_FALSE(w.Enabled(properties));
            w.SetCheck(IDC_MMAUDIOREPLACER_UNSTABLE_WARNING, false);
            Choose(w, combo, 2);
            EXPECT_TRUE(WaitUntil([&] { return convert.audioCompressors.selected == 2; }, kBoxWaitMs));
            w.PostClick(IDCANCEL);
        },
        "Settings");
    EXPECT_EQ(Run(driver), IDCANCEL);
    EXPECT_EQ(driver.Finish(), "");
    EXPECT_NE(warning.find("caused unexpected behavior on some computers"), std::string::npos) << warning;
    // Refusing once does not change the question; the second attempt asks with the same words.
    EXPECT_EQ(second, warning);
    // The cleared check box reaches the settings even though the dialog ends with Cancel.
    EXPECT_FALSE(m_settings.showUnstableCodecWarning);
    m_settings.convert.Reset();
    // Shows that neither the dialog nor the settings kept a reference to the scripted control.
    EXPECT_EQ(convert.References(), 0);
}

TEST_F(SettingsDialogTest, DevicePropertiesShowTheSoundDevicesPageOverTheDialog)
{
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraConvert, nullptr, CLSCTX_INPROC_SERVER, IID_IVexoraConvert,
                                              reinterpret_cast<void**>(m_settings.convert.Receive())));
    HWND settings = nullptr;
    bool pageShown = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            // Kept for the second script, which has to close this dialog after the page.
            settings = w.Handle();
            w.PostClick(IDC_MMAUDIOREPLACER_DEVICE_PROPERTIES);
        },
        "Settings");
    driver.Expect([&](DriverWindow& w) {
        pageShown = w.ChildDialog() != nullptr;
        w.Close();
        // The settings dialog is told to cancel only after the page's window is gone, so the two
        // close one after the other.
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(w.Handle()); }, kBoxWaitMs));
        ::PostMessageA(settings, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(Run(driver), IDCANCEL);
    EXPECT_EQ(driver.Finish(), "");
    EXPECT_TRUE(pageShown);
}

} // namespace
