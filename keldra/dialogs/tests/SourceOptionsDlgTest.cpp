// The Source Options dialog on the real source model, its options proxies and the screen capture
// filter: the lists filled from the proxies and written by enumeration index, the cursor
// pictures offered only for the custom cursor, the frame rate's hundredths rule, spin and
// presets, a refused rate shown and sprung back, the fill colour through the colour dialog,
// tracking and the two application flags.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CKeldraCursorOptionProxy.h"
#include "CKeldraFilterOnAreaChangedOptionsProxy.h"
#include "CKeldraFilterOnCloseOptionsProxy.h"
#include "CKeldraFilterOnMinimizeOptionsProxy.h"
#include "CKeldraFilterWindowCaptureOptionsProxy.h"
#include "CKeldraSourceOptionsDlg.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "SourceDialogTestSupport.h"
#include "TestErrorBoxes.h"

namespace {

const char kCaption[] = "Source Options";
const char kColorCaption[] = "Color";
// The colour dialog's red, green and blue fields and its button that shows them.
const int kRedEdit = 706;
const int kGreenEdit = 707;
const int kBlueEdit = 708;
const int kDefineCustomColors = 719;
// Prefix that a refused typed or spun rate puts before the refusal's own text; a refused preset
// shows that text without it.
const char kCannotSet[] = "Can't set option.\n";

// Reads the items in list order, so an index into the result is also the position that Choose
// takes.
std::vector<std::string> ComboTexts(HWND combo)
{
    std::vector<std::string> texts;
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        // CB_GETLBTEXT is given no buffer length, so an item's text has to fit in 255 characters
        // and its terminating zero.
        char text[256] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// The user picks an item of a list: the selection moves and the dialog hears of it.
void Choose(const DriverWindow& w, int id, int item)
{
    // CB_SETCURSEL moves the selection without telling the parent, so the CBN_SELCHANGE that a
    // real pick causes is sent to the dialog by hand. Without it the model would never hear of the
    // choice.
    const HWND combo = w.Item(id);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(w.Handle(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// The edit loses the focus, as when the user tabs away.
void LeaveEdit(const DriverWindow& w, int id)
{
    ::SendMessageA(w.Item(id), WM_KILLFOCUS, 0, 0);
}

// A click on the spin's upper (up) or lower (down) arrow.
void ClickSpin(const DriverWindow& w, bool up)
{
    const HWND spin = w.Item(IDC_KELDRA_SOURCE_FRAME_RATE_SPIN);
    RECT client = {};
    ::GetClientRect(spin, &client);
    // The two arrows share the spin's height, one above the other: in a client area 20 high, up
    // clicks at y = 5 and down at y = 15. The release is sent right after the press, so the spin
    // does not go on repeating.
    const LPARAM at = MAKELPARAM(client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
    ::SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(spin, WM_LBUTTONUP, 0, at);
}

// Formats a rate the way the edit is expected to show it. Rounding to hundredths also hides the
// float's inexactness: 29.97f gives "29.97".
std::string TwoDecimals(float rate)
{
    char text[32] = "";
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rate));
    return text;
}

class SourceOptionsDlgTest : public SourceDialogTest
{
protected:
    float Rate() const { return Screen()->GetCaptureFrameRate(); }
    // Counts writes by the broadcast that follows them, so a case that checks the count clears the
    // recorder after its own set-up and before the dialog runs.
    size_t Writes() const { return m_broadcasts.Count(FilterWindowOptionsChangedMessageId); }
    // Runs the dialog with the script.
    void RunDialog(const DialogDriver::Script& script) { Run<CKeldraSourceOptionsDlg>(script, kCaption); }
};

// Picks every item of every list and checks both directions: the pick reaches the model as the
// value its text stands for, and the list then shows the model's value again. Order within a list
// is left to ListsKeepTheProxysOrder.
TEST_F(SourceOptionsDlgTest, ListsShowTheProxiesChoicesAndWriteTheChosenEntry)
{
    Screen()->SetCursorOption(CKeldraSourceScreenCaptureModel::ActualCursor);
    // Each list with its texts by the filter value they stand for.
    const struct
    {
        int id;
        std::vector<std::string> textOfValue;
        // Getter whose result is the index into textOfValue; this is how a list position and a
        // filter value can differ without failing the case.
        int (CKeldraSourceScreenCaptureModel::*get)() const;
    } cases[] = {
        {IDC_KELDRA_SOURCE_WINDOW_AREA,
         {"Capture visible area", "Capture all area"},
         &CKeldraSourceScreenCaptureModel::GetWindowCaptureOption},
        {IDC_KELDRA_SOURCE_UNCOVERED,
         {"Fill using background", "Fill with color"},
         &CKeldraSourceScreenCaptureModel::GetOnSourceAreaChange},
        {IDC_KELDRA_SOURCE_CLOSED,
         {"Stop capturing", "Continue capturing from last source position", "Fill with color"},
         &CKeldraSourceScreenCaptureModel::GetOnSourceClose},
        {IDC_KELDRA_SOURCE_MINIMIZED,
         {"Pause video feeds", "Stop capturing", "Continue capturing from last source position", "Fill with color"},
         &CKeldraSourceScreenCaptureModel::GetOnSourceMinimize},
        {IDC_KELDRA_SOURCE_CURSOR,
         {"Capture actual cursor", "Don't capture the cursor", "Capture custom cursor"},
         &CKeldraSourceScreenCaptureModel::GetCursorOption},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        std::vector<std::string> texts;
        std::vector<std::string> heldTexts;
        std::vector<int> selected;
        // The script writes to locals captured by reference. That works because Run returns only
        // after the dialog has closed and the driver has finished, so the locals outlive the
        // script and are complete when compared below.
        RunDialog([&](DriverWindow& w) {
            texts = ComboTexts(w.Item(c.id));
            // Every item in turn, the first last: the model holds the value the item's text names,
            // and after the broadcast the list shows the model's choice, found by its item data.
            const int count = static_cast<int>(texts.size());
            // With three items the steps pick 1, 2 and then 0, so an item 0 that was selected from
            // the start is picked only after another one has replaced it.
            for (int step = 1; step <= count; ++step)
            {
                Choose(w, c.id, step % count);
                const int held = ((*Screen()).*(c.get))();
                // A value outside the table becomes "?", which no list shows, so it fails the
                // comparison below instead of reading past the vector.
                heldTexts.push_back(held >= 0 && held < static_cast<int>(c.textOfValue.size()) ? c.textOfValue[held]
                                                                                               : "?");
                const HWND combo = w.Item(c.id);
                const LRESULT current = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
                selected.push_back(static_cast<int>(current));
            }
            w.Click(IDOK);
        });
        // Rebuilds the order of the picks with the same step % size, so that element n here
        // belongs to element n of heldTexts and selected.
        std::vector<std::string> chosenTexts;
        std::vector<int> chosen;
        for (size_t step = 1; step <= texts.size(); ++step)
        {
            chosen.push_back(static_cast<int>(step % texts.size()));
            chosenTexts.push_back(texts[step % texts.size()]);
        }
        // Sorted copies make the comparison independent of the list's order, while a missing,
        // extra or doubled text still makes the two differ.
        std::vector<std::string> sortedShown = texts;
        std::vector<std::string> sortedExpected = c.textOfValue;
        std::sort(sortedShown.begin(), sortedShown.end());
        std::sort(sortedExpected.begin(), sortedExpected.end());
        EXPECT_EQ(sortedExpected, sortedShown) << "every choice of the proxy, once";
        EXPECT_EQ(chosenTexts, heldTexts) << "the model holds what the chosen item says";
        EXPECT_EQ(chosen, selected) << "the list shows the model's choice again";
    }
    EXPECT_TRUE(ErrorBoxesShown().empty());
}

// Compares each list, item by item, with the texts its proxy enumerates. The dialog runs once for
// all five lists, and the proxies are asked after it has closed.
TEST_F(SourceOptionsDlgTest, ListsKeepTheProxysOrder)
{
    const struct
    {
        int id;
        // Each proxy has its own type, so a lambda per list converts it to the common interface.
        // The lambdas capture nothing, which is what lets them be stored as plain function
        // pointers.
        RefPtr<IVxOptionsProxy<long>> (*proxy)(const CKeldraSourceModel& model);
    } cases[] = {
        {IDC_KELDRA_SOURCE_WINDOW_AREA,
         [](const CKeldraSourceModel& m) {
             return RefPtr<IVxOptionsProxy<long>>(m.GetFilterWindowCaptureOptionsProxy().Get());
         }},
        {IDC_KELDRA_SOURCE_UNCOVERED,
         [](const CKeldraSourceModel& m) {
             return RefPtr<IVxOptionsProxy<long>>(m.GetFilterOnAreaChangedOptionsProxy().Get());
         }},
        {IDC_KELDRA_SOURCE_CLOSED,
         [](const CKeldraSourceModel& m) {
             return RefPtr<IVxOptionsProxy<long>>(m.GetFilterOnCloseOptionsProxy().Get());
         }},
        {IDC_KELDRA_SOURCE_MINIMIZED,
         [](const CKeldraSourceModel& m) {
             return RefPtr<IVxOptionsProxy<long>>(m.GetFilterOnMinimizeOptionsProxy().Get());
         }},
        {IDC_KELDRA_SOURCE_CURSOR,
         [](const CKeldraSourceModel& m) { return RefPtr<IVxOptionsProxy<long>>(m.GetCursorOptionProxy().Get()); }},
    };
    std::vector<std::vector<std::string>> shown;
    RunDialog([&](DriverWindow& w) {
        for (const auto& c : cases)
            shown.push_back(ComboTexts(w.Item(c.id)));
        w.Click(IDOK);
    });
    // The loop below runs over what was shown; without this check a script that never ran would
    // leave it empty and the case would pass having compared nothing.
    ASSERT_EQ(5u, shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        IVxEnumeration<long>& entries = cases[i].proxy(Model())->GetEnumeration();
        std::vector<std::string> expected;
        for (int entry = 0; entry < entries.GetCount(); ++entry)
            expected.push_back(entries.GetText(entry).GetString());
        EXPECT_EQ(expected, shown[i]) << cases[i].id;
    }
}

// First opens the dialog with each cursor option already set, then switches to the custom cursor
// while it is open. The picture list must follow the option in both situations.
TEST_F(SourceOptionsDlgTest, CursorPicturesExistOnlyForTheCustomCursor)
{
    const struct
    {
        int option;
        int pictures;
    } cases[] = {{CKeldraSourceScreenCaptureModel::ActualCursor, 0},
                 {CKeldraSourceScreenCaptureModel::NoCursor, 0},
                 {CKeldraSourceScreenCaptureModel::CustomCursor, 13}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        Screen()->SetCursorOption(c.option);
        // -1 is no count a working control reports, so a script that does not get this far fails
        // the comparisons.
        int count = -1;
        bool enabled = true;
        int images = -1;
        RunDialog([&](DriverWindow& w) {
            const HWND pictures = w.Item(IDC_KELDRA_SOURCE_CURSOR_PICTURE);
            count = static_cast<int>(::SendMessageA(pictures, CB_GETCOUNT, 0, 0));
            enabled = w.Enabled(IDC_KELDRA_SOURCE_CURSOR_PICTURE);
            images = ImageList_GetImageCount(
                reinterpret_cast<HIMAGELIST>(::SendMessageA(pictures, CBEM_GETIMAGELIST, 0, 0)));
            w.Click(IDOK);
        });
        EXPECT_EQ(c.pictures, count);
        EXPECT_EQ(c.pictures > 0, enabled);
        // The image list holds its 13 pictures even when the combo offers no items; only the items
        // come and go with the cursor option.
        EXPECT_EQ(13, images);
    }

    // Choosing the custom cursor offers the pictures at once; a picture chosen is the filter's.
    Screen()->SetCursorOption(CKeldraSourceScreenCaptureModel::ActualCursor);
    int offered = -1;
    RunDialog([&](DriverWindow& w) {
        // Choose takes a list position but is given the option's value here, so the case also
        // relies on the custom cursor standing at the position equal to its value.
        Choose(w, IDC_KELDRA_SOURCE_CURSOR, CKeldraSourceScreenCaptureModel::CustomCursor);
        offered = static_cast<int>(::SendMessageA(w.Item(IDC_KELDRA_SOURCE_CURSOR_PICTURE), CB_GETCOUNT, 0, 0));
        Choose(w, IDC_KELDRA_SOURCE_CURSOR_PICTURE, 5);
        w.Click(IDOK);
    });
    EXPECT_EQ(13, offered);
    EXPECT_EQ(CKeldraSourceScreenCaptureModel::CustomCursor, Screen()->GetCursorOption());
    EXPECT_EQ(5, Screen()->GetCursorIcon());
}

// Rates are compared as whole hundredths: "25" and "25.00" both mean 2500, as does the held 25.0,
// and cause no write, while "25.01" (2501) and "24.99" (2499) each cause one.
TEST_F(SourceOptionsDlgTest, ATypedRateIsWrittenOnlyWhenItsHundredthsDiffer)
{
    const struct
    {
        const char* typed;
        size_t writes;
    } cases[] = {{"25", 0}, {"25.00", 0}, {"25.01", 1}, {"24.99", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The rate is set before the recorder is cleared; the other way round, this set-up could
        // be counted as a write of the dialog.
        Screen()->SetCaptureFrameRate(25.0f);
        m_broadcasts.Clear();
        std::string before;
        std::string after;
        RunDialog([&](DriverWindow& w) {
            before = EditText(w, IDC_KELDRA_SOURCE_FRAME_RATE);
            TypeInto(w, IDC_KELDRA_SOURCE_FRAME_RATE, c.typed);
            LeaveEdit(w, IDC_KELDRA_SOURCE_FRAME_RATE);
            after = EditText(w, IDC_KELDRA_SOURCE_FRAME_RATE);
            w.Click(IDOK);
        });
        EXPECT_EQ("25.00", before);
        EXPECT_EQ(c.writes, Writes());
        // For "25" nothing is written and the edit keeps "25" rather than being rewritten to
        // "25.00"; for "25.01" the edit is filled again from the model's rate.
        EXPECT_EQ(c.writes ? TwoDecimals(Rate()) : std::string(c.typed), after)
            << "a write is shown as the model holds it, else the typing stays";
        EXPECT_EQ(c.writes ? std::string(c.typed) : "25.00", TwoDecimals(Rate()));
    }
    EXPECT_TRUE(ErrorBoxesShown().empty());
}

// Empty text counts as 0, whose hundredths differ from 2500, so it is written like any other
// change. The test does not fix the rate that results, only that it is above zero and that the
// edit shows it in place of the empty text.
TEST_F(SourceOptionsDlgTest, AnEmptyRateOffersZeroAndShowsWhatTheFilterKeeps)
{
    Screen()->SetCaptureFrameRate(25.0f);
    m_broadcasts.Clear();
    std::string after;
    RunDialog([&](DriverWindow& w) {
        TypeInto(w, IDC_KELDRA_SOURCE_FRAME_RATE, "");
        LeaveEdit(w, IDC_KELDRA_SOURCE_FRAME_RATE);
        after = EditText(w, IDC_KELDRA_SOURCE_FRAME_RATE);
        w.Click(IDOK);
    });
    EXPECT_EQ(1u, Writes()) << "0 is offered to the model";
    EXPECT_GT(Rate(), 0.0f) << "the filter clamps it";
    EXPECT_EQ(TwoDecimals(Rate()), after);
    EXPECT_TRUE(ErrorBoxesShown().empty());
}

// A spin click moves the rate by one whole frame from where it is, 25.5 to 26.5 or 24.5, without
// rounding to a whole number first. The presets arrive as the WM_COMMAND a menu sends, so no menu
// has to be opened.
TEST_F(SourceOptionsDlgTest, SpinAndPresetsSetTheRate)
{
    const struct
    {
        const char* name;
        float start;
        void (*act)(const DriverWindow& w);
        float rate;
        const char* shown;
    } cases[] = {
        {"spin up keeps the fraction", 25.5f, [](const DriverWindow& w) { ClickSpin(w, true); }, 26.5f, "26.50"},
        {"spin down keeps the fraction", 25.5f, [](const DriverWindow& w) { ClickSpin(w, false); }, 24.5f, "24.50"},
        {"PAL", 10.0f,
         [](const DriverWindow& w) { ::SendMessageA(w.Handle(), WM_COMMAND, ID_KELDRA_SOURCE_PRESET_PAL, 0); }, 25.0f,
         "25.00"},
        {"NTSC", 10.0f,
         [](const DriverWindow& w) { ::SendMessageA(w.Handle(), WM_COMMAND, ID_KELDRA_SOURCE_PRESET_NTSC, 0); }, 29.97f,
         "29.97"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case sets its own starting rate; the presets start at 10, so reaching 25 or 29.97
        // has to come from the command.
        Screen()->SetCaptureFrameRate(c.start);
        std::string shown;
        RunDialog([&](DriverWindow& w) {
            c.act(w);
            shown = EditText(w, IDC_KELDRA_SOURCE_FRAME_RATE);
            w.Click(IDOK);
        });
        // 29.97 has no exact float form, so the rate is compared with a tolerance of a few units
        // in the last place, and the shown text exactly.
        EXPECT_FLOAT_EQ(c.rate, Rate());
        EXPECT_EQ(c.shown, shown);
    }
    EXPECT_TRUE(ErrorBoxesShown().empty());
}

// Lets the filter refuse a rate by each of the three ways of setting one. Every time the user must
// see exactly one box, and both the edit and the model must be back at 20.
TEST_F(SourceOptionsDlgTest, ARefusedRateIsReportedAndSpringsBack)
{
    const struct
    {
        const char* name;
        void (*act)(const DriverWindow& w);
        bool prefixed;
    } cases[] = {
        {"typed",
         [](const DriverWindow& w) {
             TypeInto(w, IDC_KELDRA_SOURCE_FRAME_RATE, "12.5");
             LeaveEdit(w, IDC_KELDRA_SOURCE_FRAME_RATE);
         },
         true},
        {"spin", [](const DriverWindow& w) { ClickSpin(w, true); }, true},
        {"preset",
         [](const DriverWindow& w) { ::SendMessageA(w.Handle(), WM_COMMAND, ID_KELDRA_SOURCE_PRESET_NTSC, 0); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The order matters: the refusal is lifted so that the starting rate of 20 gets through,
        // and only then switched on for the dialog's own write. The boxes are cleared last, so
        // that the one counted below belongs to this case.
        Torvex().rateFailure = S_OK;
        Screen()->SetCaptureFrameRate(20.0f);
        Torvex().rateFailure = E_INVALIDARG;
        ClearErrorBoxes();
        std::string shown;
        RunDialog([&](DriverWindow& w) {
            c.act(w);
            shown = EditText(w, IDC_KELDRA_SOURCE_FRAME_RATE);
            w.Click(IDOK);
        });
        // Lifted again before the checks, since the ASSERT below may leave the test early.
        Torvex().rateFailure = S_OK;
        EXPECT_EQ("20.00", shown);
        EXPECT_FLOAT_EQ(20.0f, Rate());
        // Has to be an ASSERT, because the next line takes the first box and there may be none.
        ASSERT_EQ(1u, ErrorBoxesShown().size());
        const std::string& box = ErrorBoxesShown()[0];
        // rfind with position 0 can match only at the start, so this asks whether the box begins
        // with the prefix. Comparing it with the flag also fails a preset whose box does have the
        // prefix.
        EXPECT_EQ(c.prefixed, box.rfind(kCannotSet, 0) == 0) << box;
        // The prefix has 18 characters and its sizeof, which counts the terminating zero, is 19,
        // so a prefixed box needs at least 20 characters. A preset's box only has to be non-empty.
        EXPECT_GT(box.size(), c.prefixed ? sizeof kCannotSet : 0u) << "the refusal's own text follows";
    }
}

// Types the same colour in both cases and varies only the button: Cancel must leave RGB(1, 2, 3)
// in the model, OK must store RGB(200, 100, 50).
TEST_F(SourceOptionsDlgTest, FillColourComesFromTheColourDialog)
{
    const struct
    {
        const char* name;
        int button;
        COLORREF color;
    } cases[] = {{"cancel", IDCANCEL, RGB(1, 2, 3)}, {"ok", IDOK, RGB(200, 100, 50)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Screen()->SetFillColor(RGB(1, 2, 3));
        std::string startRed;
        RunDialog([&](DriverWindow& w) {
            // Posted, not sent: the click opens a modal dialog, and a sent click would return only
            // after that dialog had closed, so the nested script could never start.
            w.PostClick(IDC_KELDRA_SOURCE_FILL_COLOR);
            EXPECT_TRUE(DriveNested(kColorCaption, [&](DriverWindow& color) {
                // The number fields belong to the expanded part of the colour dialog. The button
                // is clicked only while it can be, since it is disabled once that part is showing.
                if (color.Exists(kDefineCustomColors) && color.Enabled(kDefineCustomColors))
                    color.Click(kDefineCustomColors);
                // Read before the fields are overwritten, as this is the only evidence of the
                // colour the dialog was opened with.
                startRed = color.Text(kRedEdit);
                color.SetText(kRedEdit, "200");
                color.SetText(kGreenEdit, "100");
                color.SetText(kBlueEdit, "50");
                color.Click(c.button);
            }));
            w.Click(IDOK);
        });
        EXPECT_EQ("1", startRed) << "the dialog starts at the current colour";
        EXPECT_EQ(c.color, Screen()->GetFillColor());
    }
}

TEST_F(SourceOptionsDlgTest, ChecksWriteTrackingAndTheApplicationFlags)
{
    const struct
    {
        int id;
        // A std::function, unlike the plain function pointers of the other tables, because these
        // lambdas capture the fixture to reach its models.
        std::function<bool()> read;
    } cases[] = {
        {IDC_KELDRA_SOURCE_TRACK, [this] { return Screen()->GetTrackWindow() != 0; }},
        {IDC_KELDRA_SOURCE_MINIMIZE_APP, [this] { return Settings()->GetMinimizeOnSelectingSource() != FALSE; }},
        {IDC_KELDRA_SOURCE_ACTIVATE_APP, [this] { return Settings()->GetActivateAfterSelectingSource() != FALSE; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const bool before = c.read();
        std::vector<bool> shown;
        std::vector<bool> held;
        RunDialog([&](DriverWindow& w) {
            // Two clicks test both directions and leave the flag as it was found. A flag that
            // starts false shows false, then true, while the model holds true, then false.
            for (int i = 0; i < 2; ++i)
            {
                shown.push_back(w.Checked(c.id));
                w.Click(c.id);
                held.push_back(c.read());
            }
            w.Click(IDOK);
        });
        // The outer parentheses keep the commas inside the braces from being taken as separators
        // between the macro's arguments.
        EXPECT_EQ((std::vector<bool>{before, !before}), shown);
        EXPECT_EQ((std::vector<bool>{!before, before}), held);
    }
    EXPECT_TRUE(ErrorBoxesShown().empty());
}

} // namespace
