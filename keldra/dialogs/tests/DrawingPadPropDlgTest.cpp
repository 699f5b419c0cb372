// The Drawing page in a small sheet of the test that answers whether a hot key is unique: the F12
// key refused, modifiers alone cleared, the pen width written at once within 1 to 50, the cursor
// pictures listed and a key another page holds refused when the page is left.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "AttendedBoxes.h"
#include "CKeldraDrawingPadPropDlg.h"
#include "CPropertySheet.h"
#include "CVxValueCombo.h"
#include "DialogDriver.h"
#include "IKeldraHotkeySheet.h"
#include "KeldraDialogsResources.h"
#include "WaitUntil.h"

namespace {

const char kSheetCaption[] = "Capture Options";
const char kBoxCaption[] = "KeldraDialogsTest";
const char kF12Text[] =
    "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key.";
const char kTakenText[] = "Hot key is already selected, please select another hot key.";

// The hosting sheet: one key is taken by another page.
class HostSheet : public CPropertySheet, public IKeldraHotkeySheet
{
public:
    HostSheet() : CPropertySheet(kSheetCaption) {}
    BOOL IsHotkeyUnique(CPropertyPage*, WORD key, WORD modifiers) override
    {
        ++asked;
        return !(key == takenKey && modifiers == takenModifiers);
    }
    WORD takenKey = 0xFFFF;
    WORD takenModifiers = 0;
    int asked = 0;
};

WORD ShownHotkey(DriverWindow& w)
{
    return static_cast<WORD>(SendMessageA(w.Item(IDC_KELDRA_DRAWING_HOTKEY), HKM_GETHOTKEY, 0, 0));
}

// The hot key control as a user's keys leave it: its key, then its change notification, posted
// when the page answers it with a box, else sent and handled on return.
void SetHotkeyAsTyped(DriverWindow& w, WORD key, WORD modifiers, bool answeredWithABox)
{
    const HWND control = w.Item(IDC_KELDRA_DRAWING_HOTKEY);
    SendMessageA(control, HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
    const WPARAM command = MAKEWPARAM(IDC_KELDRA_DRAWING_HOTKEY, EN_CHANGE);
    if (answeredWithABox)
        PostMessageA(GetParent(control), WM_COMMAND, command, reinterpret_cast<LPARAM>(control));
    else
        SendMessageA(GetParent(control), WM_COMMAND, command, reinterpret_cast<LPARAM>(control));
}

class DrawingPadPropDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_HOTKEY_CLASS | ICC_USEREX_CLASSES};
        InitCommonControlsEx(&icc);
        for (UINT id = 131; id <= 135; ++id)
            model.AddCursorId(id);
        model.SetStartDrawingHotkey('D', HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    }

    // Runs the sheet with the page; the script works on the sheet.
    void Run(const DialogDriver::Script& onSheet, const DialogDriver::Script& onBox = nullptr)
    {
        CKeldraDrawingPadPropDlg page(model);
        page.SetHotkeySheet(&sheet);
        sheet.AddPage(&page);
        DialogDriver driver;
        driver.Expect(onSheet, kSheetCaption);
        if (onBox)
            driver.Expect(onBox, kBoxCaption);
        driver.Start();
        sheet.DoModal();
        EXPECT_EQ("", driver.Finish());
    }

    CKeldraAppDrawingOptionsModel model;
    HostSheet sheet;
};

TEST_F(DrawingPadPropDlgTest, F12IsRefusedAndThePreviousKeyComesBack)
{
    AttendedBoxes attended;
    WORD shownAfter = 0;
    HWND sheetWnd = nullptr;
    std::string box;
    Run(
        [&](DriverWindow& w) {
            sheetWnd = w.Handle();
            SetHotkeyAsTyped(w, VK_F12, HOTKEYF_CONTROL, true);
        },
        [&](DriverWindow& w) {
            box = w.Text(0xFFFF);
            w.Click(IDOK);
            WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
            DriverWindow sheetWindow(sheetWnd);
            shownAfter = ShownHotkey(sheetWindow);
            sheetWindow.Click(IDOK);
        });
    EXPECT_EQ(kF12Text, box);
    EXPECT_EQ(MAKEWORD('D', HOTKEYF_CONTROL | HOTKEYF_SHIFT), shownAfter);
    EXPECT_EQ('D', model.GetStartDrawingHotkeyKey());
    EXPECT_EQ(HOTKEYF_CONTROL | HOTKEYF_SHIFT, model.GetStartDrawingHotkeyModifiers());
}

TEST_F(DrawingPadPropDlgTest, LeavingStoresTheKeyOrClearsModifiersWithoutOne)
{
    const struct
    {
        const char* what;
        WORD key;
        WORD modifiers;
        WORD storedKey;
        WORD storedModifiers;
    } cases[] = {
        {"a new key", 'K', HOTKEYF_ALT, 'K', HOTKEYF_ALT},
        {"Ctrl alone", 0, HOTKEYF_CONTROL, 0, 0},
        {"Ctrl and Shift alone", 0, HOTKEYF_CONTROL | HOTKEYF_SHIFT, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        model.SetStartDrawingHotkey('D', HOTKEYF_CONTROL);
        Run([&](DriverWindow& w) {
            SetHotkeyAsTyped(w, c.key, c.modifiers, false);
            w.Click(IDOK);
        });
        EXPECT_EQ(c.storedKey, model.GetStartDrawingHotkeyKey());
        EXPECT_EQ(c.storedModifiers, model.GetStartDrawingHotkeyModifiers());
    }
}

TEST_F(DrawingPadPropDlgTest, AKeyAnotherPageHoldsIsRefusedOnLeaving)
{
    AttendedBoxes attended;
    sheet.takenKey = 'K';
    sheet.takenModifiers = HOTKEYF_ALT;
    HWND sheetWnd = nullptr;
    std::string box;
    WORD shownAfter = 0xFFFF;
    Run(
        [&](DriverWindow& w) {
            sheetWnd = w.Handle();
            SetHotkeyAsTyped(w, 'K', HOTKEYF_ALT, false);
            w.PostClick(IDOK);
        },
        [&](DriverWindow& w) {
            box = w.Text(0xFFFF);
            w.Click(IDOK);
            WaitUntil([&] { return !IsWindow(w.Handle()); }, 10000);
            DriverWindow sheetWindow(sheetWnd);
            WaitUntil([&] { return ShownHotkey(sheetWindow) == 0; }, 10000);
            shownAfter = ShownHotkey(sheetWindow);
            // Now free to go: no key at all.
            sheetWindow.PostClick(IDOK);
        });
    EXPECT_EQ(kTakenText, box);
    EXPECT_EQ(0, shownAfter);
    EXPECT_EQ(0, model.GetStartDrawingHotkeyKey());
    EXPECT_EQ(0, model.GetStartDrawingHotkeyModifiers());
}

TEST_F(DrawingPadPropDlgTest, PenWidthIsWrittenAtOnceWithinOneToFifty)
{
    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"37", 37}, {"1", 1}, {"50", 50}, {"75", 50}, {"0", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        model.SetPenWidth(5);
        int whileOpen = 0;
        Run([&](DriverWindow& w) {
            const HWND edit = GetDlgItem(w.Item(IDC_KELDRA_DRAWING_PEN_WIDTH), CVxValueCombo::kEditId);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            for (const char* k = c.typed; *k; ++k)
                SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*k), 1);
            SendMessageA(edit, WM_KILLFOCUS, 0, 0);
            whileOpen = model.GetPenWidth();
            w.Click(IDOK);
        });
        EXPECT_EQ(c.stored, whileOpen);
    }
}

TEST_F(DrawingPadPropDlgTest, CursorPicturesAreListedAndTheChoiceWrittenAtOnce)
{
    model.SetCursorIndex(2);
    LRESULT count = 0;
    LRESULT shown = -1;
    int chosen = -1;
    Run([&](DriverWindow& w) {
        const HWND combo = w.Item(IDC_KELDRA_DRAWING_CURSOR);
        count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        shown = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        SendMessageA(combo, CB_SETCURSEL, 4, 0);
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(IDC_KELDRA_DRAWING_CURSOR, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        chosen = model.GetCursorIndex();
        w.Click(IDOK);
    });
    EXPECT_EQ(5, count);
    EXPECT_EQ(2, shown);
    EXPECT_EQ(4, chosen);
}

} // namespace
