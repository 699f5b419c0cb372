// The Capture Options sheet on the real source model, toolkit, screen capture filter and codecs:
// only "&Close" offered, Esc keeping what the pages wrote, which page may hold which hot key, the
// General page's mode, delays, flags and hot keys, the Output Format page's compressor lists and
// questions, and the Audio page's device list and sound-side pages (offered by a scripted capture
// control). The sheet runs modally; the driver works on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AttendedBoxes.h"
#include "CForwardingCapture.h"
#include "CKeldraAudioAdvancedOptionsProxy.h"
#include "CKeldraAudioDeviceOptionsProxy.h"
#include "CKeldraCaptureSettingsPrpSht.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraVideoCompressorsOptionsProxy.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "KeldraTimeParts.h"
#include "ModelTestSupport.h"
#include "Registration.h"

namespace {

const RECT kRegion = {0, 0, 64, 48};
const char kSheetCaption[] = "Capture Options";
const char kBoxCaption[] = "KeldraDialogsTest";
// The control id under which a Windows message box keeps its text, so that a script can read the
// message through w.Text.
const int kBoxText = 0xFFFF;
const char kEncoderName[] = "Kova Screen Capture Encoder";
// The box texts are compared whole, so a change of wording or line breaks in the pages has to be
// repeated here.
const char kF12Text[] =
    "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key.";
const char kTakenText[] = "Hot key is already selected, please select another hot key.";
const char kUnreliableText[] =
    "In our tests, the compressor you have selected has caused unexpected behavior on some computers.\n"
    "Capturing and Previewing might fail if you select this compressor.\n\nAre you sure you want to use it?";
// A name on the model's list of unreliable video codecs.
const char kUnreliableName[] = "Microsoft H.263 Video Codec";
// The fixture gives this key to the drawing model, so it is the one hot key held outside the
// General page and serves for conflicts between pages.
const WORD kDrawingKey = 'D';
const WORD kDrawingModifiers = HOTKEYF_CONTROL | HOTKEYF_SHIFT;

// The values are page positions: they go to SetActivePage, GetPage and PSM_SETCURSEL as they are,
// so they must follow the order in which the sheet adds its pages. The first sheet test checks
// that order by the tab captions.
enum Page
{
    GeneralPage = 0,
    OutputPage = 1,
    AudioPage = 2,
    DrawingPage = 3
};

// Tells the page of a change as the control itself would, with a WM_COMMAND to its parent. A sent
// message returns only when the page has handled it, so the caller can read the models at once. If
// the handler opens a box, sending would hold the script until that box closes, and the step that
// should answer the box could not run; such a notification has to be posted.
void Notify(HWND control, WORD code, bool post)
{
    const HWND parent = GetParent(control);
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(control), code);
    if (post)
        PostMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(control));
    else
        SendMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(control));
}

// A hot-key control as a user's keys leave it; the notification is posted when the page answers
// it with a box.
void TypeHotkey(DriverWindow& w, int id, WORD key, WORD modifiers, bool answeredWithABox = false)
{
    const HWND control = w.Item(id);
    // The key goes in the low byte and the modifiers in the high byte: 'S' (0x53) with HOTKEYF_ALT
    // (0x04) is sent as 0x0453. MAKEWORD in the expected values packs them the same way.
    SendMessageA(control, HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
    Notify(control, EN_CHANGE, answeredWithABox);
}

// Gives the control's content in the same packing, key low and modifiers high; 0 means that the
// control is empty.
WORD ShownHotkey(DriverWindow& w, int id)
{
    return static_cast<WORD>(SendMessageA(w.Item(id), HKM_GETHOTKEY, 0, 0));
}

// Types the digits into a time entry from its start and leaves it.
void TypeTime(DriverWindow& w, int id, const char* digits)
{
    const HWND edit = w.Item(id);
    // The caret goes to the start without a selection, so the digits meet the text already shown
    // in the entry.
    SendMessageA(edit, EM_SETSEL, 0, 0);
    // Each digit is sent as a character of its own, so it passes through the entry's own key
    // handling instead of replacing the text as a whole.
    for (const char* c = digits; *c; ++c)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
    // Losing the focus is what ends the input. The message is sent, so the page has dealt with the
    // new time when this function returns.
    SendMessageA(edit, WM_KILLFOCUS, 0, 0);
}

// Chooses the combo's item whose item data is the index, as a user's pick does.
void ChooseByData(DriverWindow& w, int id, int index, bool answeredWithABox = false)
{
    const HWND combo = w.Item(id);
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
    {
        // A sorted list places an entry elsewhere than its index, so the item data is compared,
        // not the position. On the Audio page, entry 1 (\"Audio capture pin\") stands at position
        // 0.
        if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == index)
        {
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            // CB_SETCURSEL does not notify the parent by itself; without this message the page
            // would not learn of the choice.
            Notify(combo, CBN_SELCHANGE, answeredWithABox);
            return;
        }
    }
    // Marks the test as failed but lets the script run on, so it still reaches the click that
    // closes the sheet.
    ADD_FAILURE() << "no item for entry " << index;
}

// Returns the texts from top to bottom as the user sees them, which in a sorted list is not the
// order of the entries.
std::vector<std::string> ComboTexts(DriverWindow& w, int id)
{
    const HWND combo = w.Item(id);
    std::vector<std::string> texts;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item)
    {
        char text[512] = "";
        // CB_GETLBTEXT takes no buffer size, so the buffer has to be larger than the longest text
        // a list may hold.
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

std::string SelectedText(DriverWindow& w, int id)
{
    const HWND combo = w.Item(id);
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[512] = "";
    // With nothing selected, CB_GETCURSEL gives CB_ERR (-1); the text then stays empty, which the
    // tests read as no choice.
    if (item >= 0)
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
}

// The texts in the order of the entries, as the counterpart of ComboTexts: the two are equal only
// for a list that is filled in order and not sorted.
template <class T>
std::vector<std::string> Texts(IVxEnumeration<T>& choices)
{
    std::vector<std::string> texts;
    for (int i = 0; i < choices.GetCount(); ++i)
        texts.push_back(static_cast<const char*>(choices.GetText(i)));
    return texts;
}

// The capture control with its preview switched on but stopped, as a codec that cannot take the
// source's size leaves it; everything else is the real control's.
class StoppedPreviewCapture : public CForwardingCapture
{
public:
    explicit StoppedPreviewCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}
    // Only the question whether the preview is on gets a fixed answer. Whether it runs is still
    // the real control's matter, and that gap between the two makes the state the test needs.
    HRESULT STDMETHODCALLTYPE get_PreviewOn(VARIANT_BOOL* pOn) override
    {
        *pOn = VARIANT_TRUE;
        return S_OK;
    }
};

// The capture control's pages for the sound side run from 5 to 13; the toolkit offers none of
// them, but it shows its own page for the selected sound device (16) in its property frame.
const LONG kFirstSoundSidePage = 5;
const LONG kLastSoundSidePage = 13;
const LONG kSoundDevicePage = 16;

// The capture control offering the sound side's pages a case names: it logs the kind each page
// is asked for and shows it as the toolkit's sound device page, in the toolkit's own frame.
class SoundSidePagesCapture : public CForwardingCapture
{
public:
    explicit SoundSidePagesCapture(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}
    HRESULT STDMETHODCALLTYPE HasPropertyPage(LONG kind, VARIANT_BOOL* pHas) override
    {
        // Inside 5 to 13 the set alone decides, outside it the real control does. With 7 and 11
        // offered, kind 7 is answered with true, 8 with false, and 16 is passed on.
        if (kind < kFirstSoundSidePage || kind > kLastSoundSidePage)
            return Real()->HasPropertyPage(kind, pHas);
        *pHas = offered.count(kind) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowPropertyPage(LONG kind, LONG parentWindow) override
    {
        // This tests the set and not the range, so a kind from 5 to 13 that is not offered still
        // reaches the real control and is not logged.
        if (!offered.count(kind))
            return Real()->ShowPropertyPage(kind, parentWindow);
        // The kind asked for is logged before it is replaced by 16. The log therefore tells which
        // page the sheet chose, though another one appears on the screen.
        shown.push_back(kind);
        return Real()->ShowPropertyPage(kSoundDevicePage, parentWindow);
    }

    std::set<LONG> offered;
    std::vector<LONG> shown;
};

// Gives each test its own services, source model, settings and drawing options. A test sets up the
// models, runs the sheet with one or more scripts that store what they see in local variables, and
// compares those once the sheet has closed. Those variables mostly start with a value that the
// comparison rejects, so a script that did not run cannot pass. The order of the members matters,
// as they are destroyed from the last to the first.
class CaptureOptionsSheetTest : public ::testing::Test
{
protected:
    // Runs once, before the first fixture object exists, so the modules are registered when SetUp
    // builds the models.
    static void SetUpTestSuite() { RegisterModules(); }

    void SetUp() override
    {
        // The window classes for hot keys, extended combo boxes and tabs must be registered before
        // a dialog that contains them is created.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_HOTKEY_CLASS | ICC_USEREX_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        model.reset(new SourceModelHolder(services, kRegion));
        services.GetSettingsModel(settings);
        // Sets a known drawing key, so a conflict with it does not depend on the options' default.
        drawing.SetStartDrawingHotkey(kDrawingKey, kDrawingModifiers);
    }
    void TearDown() override
    {
        // Both are let go here, ahead of the services and capture wrappers, which live until the
        // fixture itself is destroyed.
        settings.Reset();
        model.reset();
    }

    // Looks the model up at each call. Tests that put another model into the holder go on using
    // Source() and Stream(), but pointers fetched before the exchange must not be used after it.
    CKeldraSourceModel* Source() { return model->Get(); }
    RefPtr<CKeldraSourceStreamModel> Stream() { return Source()->GetStreamModel(); }

    // Runs the sheet on the page; each step is a script and the caption of the window it drives.
    void Run(int page, const std::vector<std::pair<DialogDriver::Script, std::string>>& steps)
    {
        // Each run makes a new sheet, so its pages load their controls from the models and keep
        // nothing from the run before.
        CKeldraCaptureSettingsPrpSht sheet(drawing);
        // Lets a script call the sheet's own methods. It is set only for the length of this call
        // and is null again afterwards.
        current = &sheet;
        sheet.SetSourceModel(Source());
        sheet.SetActivePage(page);
        DialogDriver driver;
        for (const auto& step : steps)
            driver.Expect(step.first, step.second);
        // The steps have to be in place and the driver started before DoModal, which does not
        // return until a script has closed the sheet.
        driver.Start();
        sheet.DoModal();
        // The driver reports by text, and an empty one means that it has nothing to complain
        // about. The check does not end the test, so the comparisons after the run still take
        // place.
        EXPECT_EQ("", driver.Finish());
        current = nullptr;
    }
    void RunOnSheet(int page, const DialogDriver::Script& script) { Run(page, {{script, kSheetCaption}}); }

    // Declared first, so the apartment is entered before any other member is made and left after
    // the last of them has gone; the COM objects they hold need it for their whole life.
    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    // Outlives the model made on it.
    std::unique_ptr<StoppedPreviewCapture> stoppedPreview;
    // Declared ahead of the model for the same reason as the stopped preview: the model built on
    // it has to go first.
    std::unique_ptr<SoundSidePagesCapture> soundSidePages;
    std::unique_ptr<SourceModelHolder> model;
    RefPtr<CKeldraAppSettingsModel> settings;
    CKeldraAppDrawingOptionsModel drawing;
    CKeldraCaptureSettingsPrpSht* current = nullptr;
};

} // namespace

// Checks both directions with separate tables, because a clamped value does not survive the round
// trip: 360000 seconds are shown as 99 hours, which read back as 356400.
TEST(KeldraTimePartsTest, SecondsShowAsTheEntrysPartsAndReadBack)
{
    const struct
    {
        double seconds;
        // 3725.7 covers every part at once: 3600 + 2 * 60 + 5 + 0.7 gives 1, 2, 5 and 7. 360000 is
        // 100 hours and so runs into the limit of 99.
        KeldraTimeParts shown;
    } shown[] = {
        {65, {0, 1, 5, 0}},          {1.5, {0, 0, 1, 5}},    {0.5, {0, 0, 0, 5}},
        {3600 * 100, {99, 0, 0, 0}}, {3725.7, {1, 2, 5, 7}}, {0, {0, 0, 0, 0}},
    };
    for (const auto& c : shown)
    {
        SCOPED_TRACE(c.seconds);
        const KeldraTimeParts parts = TimePartsOfSeconds(c.seconds);
        EXPECT_EQ(c.shown.hours, parts.hours);
        EXPECT_EQ(c.shown.minutes, parts.minutes);
        EXPECT_EQ(c.shown.seconds, parts.seconds);
        EXPECT_EQ(c.shown.tenths, parts.tenths);
    }
    const struct
    {
        // In the last row, 75 minutes and 80 seconds are each cut to 59, giving 3599 seconds.
        // Nothing is carried: 75 minutes do not become 1 hour and 15 minutes.
        KeldraTimeParts typed;
        double seconds;
    } read[] = {
        {{0, 1, 5, 0}, 65},
        {{0, 0, 1, 5}, 1.5},
        {{2, 0, 0, 0}, 7200},
        {{0, 75, 80, 0}, 59 * 60 + 59},
    };
    for (const auto& c : read)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_DOUBLE_EQ(c.seconds, SecondsOfTimeParts(c.typed));
    }
}

TEST_F(CaptureOptionsSheetTest, OnlyCloseIsOfferedAndEscKeepsWhatThePagesWrote)
{
    // The value before the run is kept, so the test asks for a flip and holds whatever the default
    // is.
    const BOOL beep = settings->GetBeepOnStartStop();
    std::string caption;
    bool okVisible = true;
    std::string closeText;
    std::vector<std::string> tabs;
    RunOnSheet(GeneralPage, [&](DriverWindow& w) {
        caption = w.Caption();
        okVisible = w.Visible(IDOK);
        closeText = w.Text(IDCANCEL);
        // The tab control belongs to the property sheet and not to a page, so the sheet is asked
        // for it.
        const HWND tab = reinterpret_cast<HWND>(SendMessageA(w.Handle(), PSM_GETTABCONTROL, 0, 0));
        for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i)
        {
            char text[64] = "";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            // TCM_GETITEM copies at most this many characters into the buffer, so it must be set
            // together with pszText.
            item.cchTextMax = sizeof text;
            SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            tabs.push_back(text);
        }
        w.Click(IDC_KELDRA_GENERAL_BEEP);
        // Esc is pressed from within a page's control, so the key has to find its way from there
        // to the sheet, as it does for a user.
        SetFocus(w.Item(IDC_KELDRA_GENERAL_MODE));
        w.Key(VK_ESCAPE);
    });
    EXPECT_EQ(kSheetCaption, caption);
    EXPECT_FALSE(okVisible);
    EXPECT_EQ("&Close", closeText);
    EXPECT_EQ((std::vector<std::string>{"General", "Output Format", "Audio", "Drawing"}), tabs);
    // Esc closes the sheet like a cancel, yet the click made before it stays in the settings: the
    // pages write at once and nothing is rolled back.
    EXPECT_EQ(!beep, settings->GetBeepOnStartStop());
}

// The sheet compares a proposed key with the keys of the pages other than the one proposing it.
// The same key can thus be taken for one page and free for another.
TEST_F(CaptureOptionsSheetTest, AHotKeyIsFreeUnlessAnotherPageHoldsIt)
{
    // General holds F10 and F8 and leaves its third key empty. The empty one is needed for the row
    // that proposes no key at all.
    settings->SetStartStopHotkey(VK_F10, 0);
    settings->SetPauseResumeHotkey(VK_F8, 0);
    settings->SetCaptureFrameHotkey(0, 0);
    struct Row
    {
        const char* name;
        int page;
        WORD key;
        WORD modifiers;
        BOOL unique;
    };
    // Key and modifiers must both match: D with Alt is free although D with Ctrl+Shift is held. An
    // empty key counts as free even though General's next frame key is empty too, since any number
    // of hot keys may be unset.
    const Row rows[] = {
        {"the drawing key proposed by General", GeneralPage, kDrawingKey, kDrawingModifiers, FALSE},
        {"the drawing key proposed by Drawing", DrawingPage, kDrawingKey, kDrawingModifiers, TRUE},
        {"the drawing key with other modifiers", GeneralPage, kDrawingKey, HOTKEYF_ALT, TRUE},
        {"start/stop proposed by Drawing", DrawingPage, VK_F10, 0, FALSE},
        {"pause/resume proposed by Audio", AudioPage, VK_F8, 0, FALSE},
        {"start/stop proposed by General", GeneralPage, VK_F10, 0, TRUE},
        {"an empty key where General holds one", DrawingPage, 0, 0, TRUE},
        {"a key no page holds", DrawingPage, 'Q', HOTKEYF_CONTROL, TRUE},
    };
    std::vector<BOOL> answers;
    RunOnSheet(GeneralPage, [&](DriverWindow& w) {
        // The question goes to the sheet while it is open, with the page object as the one that
        // proposes the key.
        for (const Row& row : rows)
            answers.push_back(current->IsHotkeyUnique(current->GetPage(row.page), row.key, row.modifiers));
        w.Click(IDCANCEL);
    });
    // Ends the test if the script gave fewer answers than there are rows, so the loop below pairs
    // each answer with its own row.
    ASSERT_EQ(sizeof rows / sizeof rows[0], answers.size());
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(rows[i].unique, answers[i]) << rows[i].name;
}

TEST_F(CaptureOptionsSheetTest, GeneralPageWritesTheModeAtOnceAndEnablesItsFieldsByMode)
{
    struct Row
    {
        const char* name;
        int mode;
        bool nextFrameKey;
        bool frameDelay;
    };
    // Each field belongs to a single mode: the next frame key to mode 2 and the frame delay to
    // mode 1. Mode 0 uses neither.
    const Row rows[] = {
        {"manual", 2, true, false},
        {"time delay", 1, false, true},
        {"continuous", 0, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Starts from a different mode, so the choice is a real change: the row for mode 0 starts
        // from 1, the others from 0.
        Stream()->SetCaptureMode(row.mode == 0 ? 1 : 0);
        int written = -1;
        // Both flags start as the opposite of what the row expects, so they can match only if the
        // script has read them.
        bool nextFrameKey = !row.nextFrameKey;
        bool frameDelay = !row.frameDelay;
        RunOnSheet(GeneralPage, [&](DriverWindow& w) {
            ChooseByData(w, IDC_KELDRA_GENERAL_MODE, row.mode);
            // Read while the sheet is still open, which shows that the mode does not wait for the
            // close.
            written = Stream()->GetCaptureMode();
            nextFrameKey = w.Enabled(IDC_KELDRA_GENERAL_NEXT_FRAME_HOTKEY);
            frameDelay = w.Enabled(IDC_KELDRA_GENERAL_FRAME_DELAY);
            w.Click(IDCANCEL);
        });
        EXPECT_EQ(row.mode, written);
        EXPECT_EQ(row.nextFrameKey, nextFrameKey);
        EXPECT_EQ(row.frameDelay, frameDelay);
    }
}

TEST_F(CaptureOptionsSheetTest, GeneralPageDelaysAndWaitFlagAreWrittenAsTheyAreLeft)
{
    // Mode 1 is the one that enables the frame delay entry, which the script types into.
    Stream()->SetCaptureMode(1);
    settings->SetWaitBeforeCapture(FALSE);
    // 432000 seconds are 120 hours, more than the entry can show. Only the display is cut to 99.
    settings->SetStartDelay(3600 * 120);
    std::string shownStart;
    bool startEnabledBefore = true;
    bool startEnabledAfter = false;
    int startDelay = -1;
    double frameDelay = -1;
    RunOnSheet(GeneralPage, [&](DriverWindow& w) {
        shownStart = w.Text(IDC_KELDRA_GENERAL_START_DELAY);
        startEnabledBefore = w.Enabled(IDC_KELDRA_GENERAL_START_DELAY);
        // Ticking the wait flag is what enables the start delay entry, so it has to come before
        // the typing.
        w.Click(IDC_KELDRA_GENERAL_WAIT);
        startEnabledAfter = w.Enabled(IDC_KELDRA_GENERAL_START_DELAY);
        // Two digits each for hours, minutes and seconds: 00, 01 and 05 make 65 seconds. They also
        // have to overwrite the 99 hours shown before.
        TypeTime(w, IDC_KELDRA_GENERAL_START_DELAY, "000105");
        startDelay = settings->GetStartDelay();
        // This entry has one more digit, for the tenths: 00, 00, 01 and 5 make 1.5 seconds.
        TypeTime(w, IDC_KELDRA_GENERAL_FRAME_DELAY, "0000015");
        frameDelay = Stream()->GetFrameDelay();
        w.Click(IDCANCEL);
    });
    // Hours above 99 are shown as 99.
    EXPECT_EQ("99:00:00", shownStart);
    EXPECT_FALSE(startEnabledBefore);
    EXPECT_TRUE(startEnabledAfter);
    EXPECT_TRUE(settings->GetWaitBeforeCapture());
    EXPECT_EQ(65, startDelay);
    EXPECT_DOUBLE_EQ(1.5, frameDelay);
}

// A typed key is judged when the sheet closes. A key already taken brings a box, is cleared and
// keeps the sheet open; a second close then goes through. The rows cover free keys, conflicts
// within the General page and one with the Drawing page.
TEST_F(CaptureOptionsSheetTest, GeneralPageHotKeysAreCheckedWhenTheSheetCloses)
{
    AttendedBoxes attended;
    struct Row
    {
        const char* name;
        int control;
        WORD key;
        WORD modifiers;
        // The box the close brings, "" for none.
        const char* box;
        // The three keys written when the sheet has closed: start/stop, pause/resume, next frame.
        WORD written[3];
    };
    const WORD f10 = MAKEWORD(VK_F10, 0);
    const WORD f8 = MAKEWORD(VK_F8, 0);
    const WORD ctrlShiftN = MAKEWORD('N', HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    // A refused key is stored as 0, not as the key held before: pause/resume typed as F10 loses
    // its F8. Modifiers without a key also end up as 0, but without a box. The two rows on the
    // start/stop key show that the page also compares its own keys, which IsHotkeyUnique leaves to
    // it.
    const Row rows[] = {
        {"a new start/stop key",
         IDC_KELDRA_GENERAL_START_STOP_HOTKEY,
         'S',
         HOTKEYF_ALT,
         "",
         {MAKEWORD('S', HOTKEYF_ALT), f8, ctrlShiftN}},
        {"Ctrl+Shift without a key",
         IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY,
         0,
         HOTKEYF_CONTROL | HOTKEYF_SHIFT,
         "",
         {f10, 0, ctrlShiftN}},
        {"next frame on the start/stop key", IDC_KELDRA_GENERAL_NEXT_FRAME_HOTKEY, VK_F10, 0, kTakenText, {f10, f8, 0}},
        {"pause/resume on the start/stop key",
         IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY,
         VK_F10,
         0,
         kTakenText,
         {f10, 0, ctrlShiftN}},
        {"start/stop on the drawing key",
         IDC_KELDRA_GENERAL_START_STOP_HOTKEY,
         kDrawingKey,
         kDrawingModifiers,
         kTakenText,
         {0, f8, ctrlShiftN}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The three keys are set again for each row, because the row before has changed them.
        settings->SetStartStopHotkey(VK_F10, 0);
        settings->SetPauseResumeHotkey(VK_F8, 0);
        settings->SetCaptureFrameHotkey('N', HOTKEYF_CONTROL | HOTKEYF_SHIFT);
        HWND sheet = nullptr;
        std::string box;
        // 0xFFFF stands for a value that was not read, so it can be told from 0, an emptied
        // control.
        WORD shownAfterBox = 0xFFFF;
        std::vector<std::pair<DialogDriver::Script, std::string>> steps = {{[&](DriverWindow& w) {
                                                                                sheet = w.Handle();
                                                                                TypeHotkey(w, row.control, row.key,
                                                                                           row.modifiers);
                                                                                // Posted, because the close may bring a box: the
                                                                                // script has to end before the next step can answer
                                                                                // it.
                                                                                w.PostClick(IDCANCEL);
                                                                            },
                                                                            kSheetCaption}};
        // The second step is added only where a box is due, since the driver would otherwise wait
        // for a window that does not come.
        if (*row.box)
        {
            steps.push_back({[&](DriverWindow& w) {
                                 box = w.Text(kBoxText);
                                 w.Click(IDOK);
                                 // The sheet goes on only after the box has gone, so the script
                                 // waits for that before it touches the sheet again.
                                 WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                                 // The sheet stayed open on the page, the offending key cleared.
                                 DriverWindow again(sheet);
                                 // The page empties the control some time after the box has
                                 // closed; reading at once could still find the refused key.
                                 WaitUntil([&] { return ShownHotkey(again, row.control) == 0; }, 10000);
                                 shownAfterBox = ShownHotkey(again, row.control);
                                 // The second close meets no conflict any more, as the cleared key
                                 // is free.
                                 again.PostClick(IDCANCEL);
                             },
                             kBoxCaption});
        }
        Run(GeneralPage, steps);
        EXPECT_EQ(row.box, box);
        // Read only when the sheet stayed open.
        EXPECT_EQ(*row.box ? 0 : 0xFFFF, shownAfterBox);
        EXPECT_EQ(row.written[0], MAKEWORD(settings->GetStartStopHotkeyKey(), settings->GetStartStopHotkeyModifiers()));
        EXPECT_EQ(row.written[1],
                  MAKEWORD(settings->GetPauseResumeHotkeyKey(), settings->GetPauseResumeHotkeyModifiers()));
        EXPECT_EQ(row.written[2],
                  MAKEWORD(settings->GetCaptureFrameHotkeyKey(), settings->GetCaptureFrameHotkeyModifiers()));
    }
}

// F12 is refused as soon as it is typed, unlike a taken key, which is found when the sheet closes.
// Here the earlier key comes back instead of the control being emptied.
TEST_F(CaptureOptionsSheetTest, GeneralPageRefusesF12AndShowsThePreviousKeyAgain)
{
    AttendedBoxes attended;
    settings->SetPauseResumeHotkey(VK_F8, 0);
    HWND sheet = nullptr;
    std::string box;
    WORD shownAfter = 0;
    Run(GeneralPage, {{[&](DriverWindow& w) {
                           sheet = w.Handle();
                           // The last argument has the notification posted, because the page opens
                           // its box while handling it.
                           TypeHotkey(w, IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY, VK_F12, 0, true);
                       },
                       kSheetCaption},
                      {[&](DriverWindow& w) {
                           box = w.Text(kBoxText);
                           w.Click(IDOK);
                           WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                           DriverWindow again(sheet);
                           WaitUntil([&] { return ShownHotkey(again, IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY) != 0; },
                                     10000);
                           shownAfter = ShownHotkey(again, IDC_KELDRA_GENERAL_PAUSE_RESUME_HOTKEY);
                           again.PostClick(IDCANCEL);
                       },
                       kBoxCaption}});
    EXPECT_EQ(kF12Text, box);
    EXPECT_EQ(MAKEWORD(VK_F8, 0), shownAfter);
    // The model still holds F8, so F12 was refused and not written and taken back.
    EXPECT_EQ(VK_F8, settings->GetPauseResumeHotkeyKey());
}

TEST_F(CaptureOptionsSheetTest, OutputPageListsTheCompressorsInTheProxysOrderWithOurEncoderFirst)
{
    // The expected order is taken from the proxy and not written out, since the codecs differ from
    // one machine to another.
    RefPtr<CKeldraVideoCompressorsOptionsProxy> video = Source()->GetVideoCompressorsOptionsProxy();
    const std::vector<std::string> expected = Texts(video->GetEnumeration());
    std::vector<std::string> listed;
    std::string selected;
    RunOnSheet(OutputPage, [&](DriverWindow& w) {
        listed = ComboTexts(w, IDC_KELDRA_OUTPUT_VIDEO);
        selected = SelectedText(w, IDC_KELDRA_OUTPUT_VIDEO);
        w.Click(IDCANCEL);
    });
    EXPECT_EQ(expected, listed);
    // Has to end the test if it fails, because the next line reads the second item.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(kEncoderName, listed[1]);
    EXPECT_EQ(kEncoderName, selected);
}

TEST_F(CaptureOptionsSheetTest, OutputPageAsksAboutAnUnreliableCompressorOnlyWithTheWarningOn)
{
    AttendedBoxes attended;
    struct Row
    {
        const char* name;
        BOOL warn;
        int answer;
        bool asked;
        bool taken;
    };
    const Row rows[] = {
        {"warning off", FALSE, 0, false, true},
        {"warning on, answered No", TRUE, IDNO, true, false},
        {"warning on, answered Yes", TRUE, IDYES, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row starts on our encoder, so the last entry is a change of compressor and a
        // refusal has a known choice to return to.
        Stream()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
        settings->SetWarnUnstableCompressors(row.warn);
        RefPtr<CKeldraVideoCompressorsOptionsProxy> video = Source()->GetVideoCompressorsOptionsProxy();
        // The last entry of the real list wears the name of an unreliable codec until the list is
        // filled again.
        IVxEnumeration<CString>& entries = video->GetEnumeration();
        // With three entries or more, the last one cannot be our encoder, which stands second.
        ASSERT_GE(entries.GetCount(), 3);
        const int chosen = entries.GetCount() - 1;
        const std::string realName = static_cast<const char*>(entries.GetText(chosen));
        // Only the text is replaced; the value still names the real codec, so a choice that is
        // accepted can be set in the model. The page takes its list from the proxy and so sees the
        // new name.
        entries.SetText(chosen, kUnreliableName);
        const CString before = Stream()->GetVideoCompressor();
        // A compressor taken makes the model broadcast, and the list is filled anew with the real
        // names; one refused leaves the list as it was, back on our encoder.
        const std::string expectedShown = row.taken ? realName : kEncoderName;
        HWND sheet = nullptr;
        std::string box;
        std::string shownAfter;
        // Reads what the sheet's list shows once the choice has been handled, and closes it.
        const auto readAndClose = [&](HWND window) {
            DriverWindow again(window);
            WaitUntil([&] { return SelectedText(again, IDC_KELDRA_OUTPUT_VIDEO) == expectedShown; }, 10000);
            shownAfter = SelectedText(again, IDC_KELDRA_OUTPUT_VIDEO);
            again.PostClick(IDCANCEL);
        };
        std::vector<std::pair<DialogDriver::Script, std::string>> steps = {{[&](DriverWindow& w) {
                                                                                sheet = w.Handle();
                                                                                // The choice is posted only when a question is due,
                                                                                // and is otherwise handled before the call returns.
                                                                                ChooseByData(w, IDC_KELDRA_OUTPUT_VIDEO,
                                                                                             chosen, row.asked);
                                                                                if (!row.asked)
                                                                                    readAndClose(sheet);
                                                                            },
                                                                            kSheetCaption}};
        if (row.asked)
        {
            steps.push_back({[&](DriverWindow& w) {
                                 box = w.Text(kBoxText);
                                 w.Click(row.answer);
                                 WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                                 readAndClose(sheet);
                             },
                             kBoxCaption});
        }
        Run(OutputPage, steps);
        EXPECT_EQ(row.asked ? kUnreliableText : "", box);
        EXPECT_EQ(expectedShown, shownAfter);
        // Compares the entry's value and not its text, as the text was exchanged for this test.
        EXPECT_EQ(row.taken ? entries.GetValue(chosen) : before, Stream()->GetVideoCompressor());
    }
}

TEST_F(CaptureOptionsSheetTest, OutputPageOpensTheEncodersPropertiesInTheToolkitsFrame)
{
    HWND sheet = nullptr;
    bool enabled = false;
    HWND owner = nullptr;
    bool hasPage = false;
    Run(OutputPage, {{[&](DriverWindow& w) {
                          sheet = w.Handle();
                          enabled = w.Enabled(IDC_KELDRA_OUTPUT_VIDEO_PROPERTIES);
                          // Posted, so this step can end while the page opens the toolkit's frame;
                          // the next step then drives that frame and names no caption for it.
                          w.PostClick(IDC_KELDRA_OUTPUT_VIDEO_PROPERTIES);
                      },
                      kSheetCaption},
                     {[&](DriverWindow& w) {
                          owner = GetWindow(w.Handle(), GW_OWNER);
                          hasPage = w.ChildDialog() != nullptr;
                          w.Click(IDCANCEL);
                          // The frame has to be gone before the sheet is told to close, as the
                          // page is still busy with it until then.
                          WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                          DriverWindow(sheet).PostClick(IDCANCEL);
                      },
                      ""}});
    EXPECT_TRUE(enabled);
    // The frame belongs to the sheet and shows the encoder's page.
    EXPECT_TRUE(owner == sheet || GetAncestor(owner, GA_ROOT) == sheet);
    EXPECT_TRUE(hasPage);
    // Looking at the properties and cancelling leaves the compressor as it was.
    EXPECT_EQ(CString(CKeldraSourceStreamModel::DefaultVideoCompressor), Stream()->GetVideoCompressor());
}

TEST_F(CaptureOptionsSheetTest, OutputPageWithoutDevicesOffersNoCompressorChoice)
{
    // An empty name means no device. Both have to go, because the page has a list for the sound
    // side and one for the picture.
    Source()->SetAudioDevice(CString());
    Source()->SetVideoDevice(CString());
    bool anyEnabled = true;
    RunOnSheet(OutputPage, [&](DriverWindow& w) {
        // One flag covers the two lists and their two buttons: it is false only if all four are
        // disabled.
        anyEnabled = w.Enabled(IDC_KELDRA_OUTPUT_VIDEO) || w.Enabled(IDC_KELDRA_OUTPUT_VIDEO_PROPERTIES) ||
                     w.Enabled(IDC_KELDRA_OUTPUT_AUDIO) || w.Enabled(IDC_KELDRA_OUTPUT_AUDIO_PROPERTIES);
        w.Click(IDCANCEL);
    });
    EXPECT_FALSE(anyEnabled);
}

TEST_F(CaptureOptionsSheetTest, OutputPageFlagsAreWrittenAtOnce)
{
    const BOOL round = Stream()->GetRoundVideoSize();
    const BOOL show = Stream()->GetShowFormatProperties();
    const BOOL warn = settings->GetWarnUnstableCompressors();
    BOOL whileOpen[3] = {};
    RunOnSheet(OutputPage, [&](DriverWindow& w) {
        w.Click(IDC_KELDRA_OUTPUT_ROUND);
        w.Click(IDC_KELDRA_OUTPUT_FORMAT_PROPERTIES);
        w.Click(IDC_KELDRA_OUTPUT_WARN);
        // Read before the close, so the flags must have reached the models with the clicks
        // themselves.
        whileOpen[0] = Stream()->GetRoundVideoSize();
        whileOpen[1] = Stream()->GetShowFormatProperties();
        whileOpen[2] = settings->GetWarnUnstableCompressors();
        w.Click(IDCANCEL);
    });
    EXPECT_EQ(!round, whileOpen[0]);
    EXPECT_EQ(!show, whileOpen[1]);
    EXPECT_EQ(!warn, whileOpen[2]);
}

// When the model's device is not in the list, the page gives the model the first entry. The test
// counts the broadcasts to show that this happens once and does not start over when the broadcast
// refreshes the list, and that the page still opens when there is no first entry to give.
TEST_F(CaptureOptionsSheetTest, AudioPageMakesTheFirstEntryTheModelsOnceAndGoesOnWhenItIsRefused)
{
    RefPtr<CKeldraAudioDeviceOptionsProxy> devices = Source()->GetAudioDeviceOptionsProxy();
    struct Row
    {
        const char* name;
        // Gives the model a device and prepares the list the page will show.
        std::function<void(IVxEnumeration<CString>&)> prepare;
        // Broadcasts of a device change while the page opens.
        size_t broadcasts;
        bool comboEnabled;
    };
    const Row rows[] = {
        {"the model's device has gone from the list",
         [&](IVxEnumeration<CString>& entries) {
             // "<None>" first, then the session's devices.
             ASSERT_GE(entries.GetCount(), 2);
             Source()->SetAudioDevice(entries.GetValue(1));
             ASSERT_EQ(entries.GetValue(1), Source()->GetAudioDeviceName());
             // The model now holds a device that no entry names, as if it had been unplugged after
             // the choice.
             entries.SetValue(1, "gone");
         },
         1, true},
        {"no entries at all, so the first is refused", [](IVxEnumeration<CString>& entries) { entries.RemoveAll(); }, 0,
         false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Takes back what the row before did to the model and to the list, before the row prepares
        // its own case.
        Source()->SetAudioDevice(CString());
        devices->Refresh();
        row.prepare(devices->GetEnumeration());
        // The recorder starts after the preparation, which sets a device itself; that change would
        // otherwise be counted too.
        BroadcastRecorder recorder;
        Registration recording = Observe(*Source(), &recorder);
        bool enabled = !row.comboEnabled;
        int items = -1;
        bool propertiesEnabled = true;
        std::string shown;
        RunOnSheet(AudioPage, [&](DriverWindow& w) {
            enabled = w.Enabled(IDC_KELDRA_AUDIO_DEVICE);
            items = static_cast<int>(SendMessageA(w.Item(IDC_KELDRA_AUDIO_DEVICE), CB_GETCOUNT, 0, 0));
            shown = SelectedText(w, IDC_KELDRA_AUDIO_DEVICE);
            propertiesEnabled = w.Enabled(IDC_KELDRA_AUDIO_PROPERTIES);
            w.Click(IDCANCEL);
        });
        // Recording ends before the counts are read, so they cover the run of the sheet and
        // nothing after it.
        recording.End();
        EXPECT_EQ(row.broadcasts, recorder.Count(SourceDevicesChangedMessageId));
        EXPECT_EQ(row.comboEnabled, enabled);
        // The real toolkit offers no page for the sound side.
        EXPECT_FALSE(propertiesEnabled);
        // Holds for both rows: in the first the page has set \"<None>\", whose value is empty, and
        // in the second the model had no device from the start.
        EXPECT_EQ("", std::string(Source()->GetAudioDeviceName()));
        if (row.comboEnabled)
        {
            // The broadcast refreshed the list: it shows the model's choice, the first entry.
            EXPECT_EQ(devices->GetEnumeration().GetCount(), items);
            EXPECT_EQ("<None>", shown);
        }
        else
        {
            EXPECT_EQ(0, items);
        }
    }
}

// Loading a page fills its controls, and closing runs the hot key checks; neither may be taken for
// a change by the user. The values set first are easy to tell apart, so a write of another field's
// value would show.
TEST_F(CaptureOptionsSheetTest, VisitingEveryPageAndClosingWritesNothing)
{
    settings->SetStartStopHotkey(VK_F10, 0);
    settings->SetPauseResumeHotkey(VK_F8, 0);
    settings->SetCaptureFrameHotkey('N', HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    Stream()->SetCaptureMode(1);
    Stream()->SetFrameDelay(2.5);
    settings->SetStartDelay(7);
    const CString video = Stream()->GetVideoCompressor();
    const CString audio = Source()->GetAudioDeviceName();
    // Starts after the models have been set, so those writes are not among the recorded ones.
    BroadcastRecorder recorder;
    Registration recording = Observe(*Source(), &recorder);
    std::vector<int> visited;
    RunOnSheet(GeneralPage, [&](DriverWindow& w) {
        for (int page : {OutputPage, AudioPage, DrawingPage, GeneralPage})
        {
            SendMessageA(w.Handle(), PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
            // Asks the sheet which page is active, to prove that the change of page was not
            // refused.
            visited.push_back(current->GetActiveIndex());
        }
        w.Click(IDCANCEL);
    });
    recording.End();
    EXPECT_EQ((std::vector<int>{OutputPage, AudioPage, DrawingPage, GeneralPage}), visited);
    // What a write into the models broadcasts; the capture control's own state notices may come.
    for (unsigned int written : {SourceDevicesChangedMessageId, SourceSettingsChangedMessageId,
                                 TargetFormatChangedMessageId, CaptureModeChangedMessageId, ReservedSourceMessageId,
                                 PreviewSettingsChangedMessageId, AudioRendererChangedMessageId})
        EXPECT_EQ(0u, recorder.Count(written)) << written;
    // The recorder listens to the source model alone, so the settings and the drawing key are
    // checked by their values.
    EXPECT_EQ(1, Stream()->GetCaptureMode());
    EXPECT_DOUBLE_EQ(2.5, Stream()->GetFrameDelay());
    EXPECT_EQ(7, settings->GetStartDelay());
    EXPECT_EQ(video, Stream()->GetVideoCompressor());
    EXPECT_EQ(audio, Source()->GetAudioDeviceName());
    EXPECT_EQ(VK_F10, settings->GetStartStopHotkeyKey());
    EXPECT_EQ(VK_F8, settings->GetPauseResumeHotkeyKey());
    EXPECT_EQ('N', settings->GetCaptureFrameHotkeyKey());
    EXPECT_EQ(HOTKEYF_CONTROL | HOTKEYF_SHIFT, settings->GetCaptureFrameHotkeyModifiers());
    EXPECT_EQ(kDrawingKey, drawing.GetStartDrawingHotkeyKey());
}

TEST_F(CaptureOptionsSheetTest, AudioPageWritesTheChosenDeviceByItsEntryNotItsPlaceInTheSortedList)
{
    Source()->SetAudioDevice(CString());
    RefPtr<CKeldraAudioDeviceOptionsProxy> devices = Source()->GetAudioDeviceOptionsProxy();
    // "<None>" first, then the session's devices.
    ASSERT_GE(devices->GetEnumeration().GetCount(), 2);
    const int last = devices->GetEnumeration().GetCount() - 1;
    // Value and text are copied before the run, because the choice makes the model broadcast and
    // the list may be filled anew.
    const CString chosen = devices->GetEnumeration().GetValue(last);
    const std::string chosenText = static_cast<const char*>(devices->GetEnumeration().GetText(last));
    std::string shown;
    RunOnSheet(AudioPage, [&](DriverWindow& w) {
        ChooseByData(w, IDC_KELDRA_AUDIO_DEVICE, last);
        shown = SelectedText(w, IDC_KELDRA_AUDIO_DEVICE);
        w.Click(IDCANCEL);
    });
    EXPECT_EQ(chosen, Source()->GetAudioDeviceName());
    EXPECT_EQ(chosenText, shown);
    Source()->SetAudioDevice(CString());
}

// With the preview on but not running, the page asks before it keeps a codec. Unlike the question
// about unreliable codecs, this one follows from the state of the capture control, which the
// wrapper provides.
TEST_F(CaptureOptionsSheetTest, OutputPageAsksAboutTheCodecsSizesWithThePreviewOnButStoppedAndNoRestores)
{
    RefPtr<IVexoraCapture> real;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(real.Receive())));
    stoppedPreview.reset(new StoppedPreviewCapture(real.Get()));
    // The fixture's model lets the screen capture filter go before the one on the stopped preview.
    model.reset();
    model.reset(new SourceModelHolder(services, kRegion, stoppedPreview.get()));
    // Both halves of the state are checked first: the wrapper reports the preview as on, and the
    // model must still find that it is not running.
    ASSERT_TRUE(Source()->GetPreviewModel()->IsPreviewOn());
    ASSERT_FALSE(Source()->GetPreviewModel()->IsPreviewRunning());
    AttendedBoxes attended;
    settings->SetWarnUnstableCompressors(TRUE);
    const struct
    {
        const char* name;
        int answer;
        bool taken;
    } rows[] = {{"answered No", IDNO, false}, {"answered Yes", IDYES, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Stream()->SetVideoCompressor(CKeldraSourceStreamModel::DefaultVideoCompressor);
        const CString before = Stream()->GetVideoCompressor();
        RefPtr<CKeldraVideoCompressorsOptionsProxy> video = Source()->GetVideoCompressorsOptionsProxy();
        IVxEnumeration<CString>& entries = video->GetEnumeration();
        ASSERT_GE(entries.GetCount(), 2);
        // An entry other than the one in use.
        const int chosen = entries.GetValue(0) == before ? 1 : 0;
        const CString chosenValue = entries.GetValue(chosen);
        HWND sheet = nullptr;
        std::string box;
        Run(OutputPage, {{[&](DriverWindow& w) {
                              sheet = w.Handle();
                              ChooseByData(w, IDC_KELDRA_OUTPUT_VIDEO, chosen, true);
                          },
                          kSheetCaption},
                         {[&](DriverWindow& w) {
                              box = w.Text(kBoxText);
                              w.Click(row.answer);
                              WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                              DriverWindow(sheet).PostClick(IDCANCEL);
                          },
                          kBoxCaption}});
        // Compares only the beginning: rfind with position 0 can match nowhere but at the start,
        // and the rest of the message is left open.
        EXPECT_EQ(0u, box.rfind("We are unable to use the selected video codec.\n", 0)) << box;
        EXPECT_EQ(std::string(row.taken ? chosenValue : before), std::string(Stream()->GetVideoCompressor()));
    }
}

TEST_F(CaptureOptionsSheetTest, AudioPagePropertiesOpensTheChosenSoundSidePageInTheToolkitsFrame)
{
    RefPtr<IVexoraCapture> real;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(real.Receive())));
    soundSidePages.reset(new SoundSidePagesCapture(real.Get()));
    // Chosen before the model is built, so the kinds are known whenever the model or its proxy
    // asks for them.
    soundSidePages->offered = {7, 11};
    model.reset();
    model.reset(new SourceModelHolder(services, kRegion, soundSidePages.get()));
    // The sound side's pages need a device in use, so the model is made to have one before the
    // list is read.
    Source()->EnsureAudioDevice();
    ASSERT_TRUE(Source()->IsAudioAvailable()) << "the session's null sink gives a sound capture device";
    // The proxy lists the kinds from the highest down: entry 1 is the capture pin's page (7).
    IVxEnumeration<long>& kinds = Source()->GetAudioAdvancedOptionsProxy()->GetEnumeration();
    // These checks end the test if the entries differ, as the script chooses entry 1 and relies on
    // it being kind 7.
    ASSERT_EQ(2, kinds.GetCount());
    ASSERT_EQ(7, kinds.GetValue(1));

    HWND sheet = nullptr;
    bool enabled = false;
    std::vector<std::string> listed;
    HWND owner = nullptr;
    bool hasPage = false;
    Run(AudioPage, {{[&](DriverWindow& w) {
                         sheet = w.Handle();
                         enabled = w.Enabled(IDC_KELDRA_AUDIO_PROPERTIES);
                         listed = ComboTexts(w, IDC_KELDRA_AUDIO_OPTIONS);
                         // Entry 1 is found by its item data. It is the first item on the screen,
                         // so a page that mixed up position and entry would ask for kind 11.
                         ChooseByData(w, IDC_KELDRA_AUDIO_OPTIONS, 1);
                         w.PostClick(IDC_KELDRA_AUDIO_PROPERTIES);
                     },
                     kSheetCaption},
                    {[&](DriverWindow& w) {
                         owner = GetWindow(w.Handle(), GW_OWNER);
                         hasPage = w.ChildDialog() != nullptr;
                         w.Click(IDCANCEL);
                         WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
                         DriverWindow(sheet).PostClick(IDCANCEL);
                     },
                     ""}});
    EXPECT_TRUE(enabled);
    // The page's list is sorted by text.
    EXPECT_EQ((std::vector<std::string>{"Audio capture pin", "TV audio controls"}), listed);
    // The log holds the kind the page asked for, 7, and holds it once; the 16 that was really
    // shown is not in it.
    EXPECT_EQ((std::vector<LONG>{7}), soundSidePages->shown);
    // The toolkit's frame belongs to the sheet and shows a page.
    EXPECT_TRUE(owner == sheet || GetAncestor(owner, GA_ROOT) == sheet);
    EXPECT_TRUE(hasPage);
}
