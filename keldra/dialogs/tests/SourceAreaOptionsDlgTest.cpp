// The Clipping dialog and its Freehand Selection Tool Options on the real source model and
// screen capture filter: the edges range over the session's screen and show the region, what is
// enabled for each source and region state, the caption switching the region at once, a typed
// edge clamped by the model and shown clamped, and the tool options written only on OK, in
// their order, with nothing on Cancel.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "CKeldraAreaSelectionToolOptionsDlg.h"
#include "CKeldraSourceAreaOptionsDlg.h"
#include "CKeldraSourceOptionsDlg.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CVxException.h"
#include "CVxValueCombo.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "SourceDialogTestSupport.h"
#include "TestErrorBoxes.h"

namespace {

const char kClipping[] = "Clipping";
const char kToolOptions[] = "Freehand Selection Tool Options";
// Left, right, top, bottom: the same order as Region(), so results gathered in a loop over these
// ids compare directly with it. A RECT orders its members differently.
const int kEdges[] = {IDC_KELDRA_CLIPPING_LEFT, IDC_KELDRA_CLIPPING_RIGHT, IDC_KELDRA_CLIPPING_TOP,
                      IDC_KELDRA_CLIPPING_BOTTOM};
const int kToolChecks[] = {IDC_KELDRA_AREA_TOOL_MINIMIZE, IDC_KELDRA_AREA_TOOL_PAN_WINDOW,
                           IDC_KELDRA_AREA_TOOL_CROSSHAIRS, IDC_KELDRA_AREA_TOOL_COORDINATES,
                           IDC_KELDRA_AREA_TOOL_SIZE};

// The check box the group box's caption carries.
HWND CaptionButton(const DriverWindow& w)
{
    // The check box is a child window of the group box control, not a dialog item with an id of
    // its own, so it is reached as the first child.
    return ::GetWindow(w.Item(IDC_KELDRA_CLIPPING_ENABLE), GW_CHILD);
}

bool CaptionChecked(const DriverWindow& w)
{
    return ::SendMessageA(CaptionButton(w), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class SourceAreaOptionsDlgTest : public SourceDialogTest
{
protected:
    // The region's edges as the model holds them: left, right, top, bottom.
    std::vector<int> Region() const
    {
        return {Screen()->GetRegionLeft(), Screen()->GetRegionRight(), Screen()->GetRegionTop(),
                Screen()->GetRegionBottom()};
    }
    // The tool options as the models hold them, in the order of kToolChecks.
    std::vector<bool> ToolOptions()
    {
        // The first option is kept by the settings model, the other four by the screen capture
        // model. Comparing with zero turns each flag type into a plain bool.
        return {Settings()->GetMinimizeDuringAreaSelection() != FALSE, Screen()->GetShowPanWindow() != 0,
                Screen()->GetShowCrossLines() != 0, Screen()->GetShowXYPosInfo() != 0, Screen()->GetShowWHInfo() != 0};
    }
};

TEST_F(SourceAreaOptionsDlgTest, EdgesRangeOverTheScreenAndShowTheRegionWithoutWritingIt)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::string> shown;
    // Drops whatever was broadcast before the dialog opens, so the count below covers the dialog's
    // run alone.
    m_broadcasts.Clear();
    Run<CKeldraSourceAreaOptionsDlg>(
        [&](DriverWindow& w) {
            for (int id : kEdges)
            {
                // Each edge is a composite control; the range belongs to the spin button inside
                // it, not to the item with the edge's id.
                const HWND spin = ::GetDlgItem(w.Item(id), static_cast<int>(CVxValueCombo::kSpinId));
                // -1 is not a limit any edge should have, so a range that was never filled in
                // fails the comparison.
                int low = -1;
                int high = -1;
                ::SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
                ranges.emplace_back(low, high);
                shown.push_back(EditText(w, id));
            }
            w.Click(IDOK);
        },
        kClipping);
    // The near edges stop one short of the screen size and the far edges start at 1, which leaves
    // room for a region one pixel wide or high. On a 1920 x 1080 screen, left runs 0 to 1919 and
    // right 1 to 1920.
    const std::vector<std::pair<int, int>> expected = {{0, width - 1}, {1, width}, {0, height - 1}, {1, height}};
    EXPECT_EQ(expected, ranges);
    // The fixture's kRegion is {40, 40, 200, 160} as left, top, right, bottom, read here in the
    // order of kEdges.
    EXPECT_EQ((std::vector<std::string>{"40", "200", "40", "160"}), shown);
    EXPECT_EQ(0u, m_broadcasts.Count(FilterAreaChangedMessageId)) << "showing the values writes nothing";
    EXPECT_EQ((std::vector<int>{40, 200, 40, 160}), Region());
}

TEST_F(SourceAreaOptionsDlgTest, EdgesAndToolFollowTheRegionAndTheSource)
{
    const struct
    {
        const char* name;
        // The model method that picks the source, kept as a member pointer so that one loop body
        // can drive each case.
        void (CKeldraSourceScreenCaptureModel::*select)();
        BOOL region;
        bool edges;
        // Expected for both the freehand button and the options button: they need the desktop as
        // source and clipping on, while the edges depend on clipping alone.
        bool tool;
    } cases[] = {
        {"desktop, clipping on", &CKeldraSourceScreenCaptureModel::SelectFullScreenSource, TRUE, true, true},
        {"desktop, clipping off", &CKeldraSourceScreenCaptureModel::SelectFullScreenSource, FALSE, false, false},
        {"active window, clipping on", &CKeldraSourceScreenCaptureModel::SelectActiveWindowSource, TRUE, true, false},
        {"active window, clipping off", &CKeldraSourceScreenCaptureModel::SelectActiveWindowSource, FALSE, false,
         false},
        {"active client, clipping on", &CKeldraSourceScreenCaptureModel::SelectActiveClientSource, TRUE, true, false},
        {"active client, clipping off", &CKeldraSourceScreenCaptureModel::SelectActiveClientSource, FALSE, false,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ((*Screen()).*(c.select))();
        Screen()->SetEnableRegion(c.region);
        std::vector<bool> edges;
        bool caption = false;
        bool freehand = false;
        bool options = false;
        Run<CKeldraSourceAreaOptionsDlg>(
            [&](DriverWindow& w) {
                // The composite control and the edit field inside it are separate windows, and
                // both must be enabled for the user to type an edge.
                for (int id : kEdges)
                    edges.push_back(w.Enabled(id) && ::IsWindowEnabled(EntryEdit(w, id)));
                caption = CaptionChecked(w);
                freehand = w.Enabled(IDC_KELDRA_CLIPPING_FREEHAND);
                options = w.Enabled(IDC_KELDRA_CLIPPING_OPTIONS);
                w.Click(IDOK);
            },
            kClipping);
        EXPECT_EQ(std::vector<bool>(4, c.edges), edges);
        EXPECT_EQ(c.region != FALSE, caption);
        EXPECT_EQ(c.tool, freehand);
        EXPECT_EQ(c.tool, options);
    }
}

TEST_F(SourceAreaOptionsDlgTest, TheCaptionSwitchesTheRegionAndTheEdgesFollowAtOnce)
{
    Screen()->SetEnableRegion(FALSE);
    std::vector<std::pair<BOOL, bool>> steps;
    Run<CKeldraSourceAreaOptionsDlg>(
        [&](DriverWindow& w) {
            // The region starts switched off, so the first click turns it on and the second off
            // again.
            for (int i = 0; i < 2; ++i)
            {
                ClickWindow(CaptionButton(w));
                // The model is read while the dialog is still open, which shows that the caption
                // writes at once and does not wait for OK.
                steps.emplace_back(Screen()->GetEnableRegion(), w.Enabled(IDC_KELDRA_CLIPPING_LEFT));
            }
            w.Click(IDOK);
        },
        kClipping);
    EXPECT_EQ((std::vector<std::pair<BOOL, bool>>{{TRUE, true}, {FALSE, false}}), steps);
}

TEST_F(SourceAreaOptionsDlgTest, ATypedEdgeIsWrittenAndShownAsTheModelClampsIt)
{
    const struct
    {
        int id;
        const char* typed;
        // The whole region is compared, so a case also fails if clamping one edge moves another.
        // Left typed as 500 stops at 199, one below the right edge of 200; right typed as 20 stops
        // at 41, one above the left edge of 40.
        std::vector<int> region;
        const char* shown;
    } cases[] = {
        {IDC_KELDRA_CLIPPING_LEFT, "10", {10, 200, 40, 160}, "10"},
        {IDC_KELDRA_CLIPPING_LEFT, "500", {199, 200, 40, 160}, "199"},
        {IDC_KELDRA_CLIPPING_RIGHT, "20", {40, 41, 40, 160}, "41"},
        {IDC_KELDRA_CLIPPING_TOP, "300", {40, 200, 159, 160}, "159"},
        {IDC_KELDRA_CLIPPING_BOTTOM, "20", {40, 200, 40, 41}, "41"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Each case starts from the same region, because the previous one left its clamped edge in
        // the model.
        Screen()->SetRegion(kRegion);
        std::string shown;
        Run<CKeldraSourceAreaOptionsDlg>(
            [&](DriverWindow& w) {
                TypeInto(w, c.id, c.typed);
                // Read before OK is clicked, so the clamped value has to be back in the field as
                // soon as the text has been entered.
                shown = EditText(w, c.id);
                w.Click(IDOK);
            },
            kClipping);
        EXPECT_EQ(c.region, Region());
        EXPECT_EQ(c.shown, shown);
    }
    // An edge out of range is corrected quietly; clamping must not raise an error box.
    EXPECT_TRUE(ErrorBoxesShown().empty());
}

TEST_F(SourceAreaOptionsDlgTest, ToolOptionsAreWrittenOnOkOnlyInTheirOrder)
{
    // Taken once for both cases. That holds because cancel comes first and changes nothing; after
    // the OK case the options are inverted and this copy is out of date.
    const std::vector<bool> before = ToolOptions();
    const struct
    {
        const char* name;
        int button;
        bool written;
    } cases[] = {{"cancel", IDCANCEL, false}, {"ok", IDOK, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empties the log so that it holds this case's puts alone.
        Torvex().toolPuts.clear();
        std::vector<bool> shown;
        std::vector<bool> enabled;
        // Opened from Clipping's "Options...", bound to the same model.
        Run<CKeldraSourceAreaOptionsDlg>(
            [&](DriverWindow& clipping) {
                // Posted, not sent: the click opens a modal dialog, and a sent click would not
                // return until that dialog had closed, leaving nobody to drive it.
                clipping.PostClick(IDC_KELDRA_CLIPPING_OPTIONS);
                EXPECT_TRUE(DriveNested(kToolOptions, [&](DriverWindow& w) {
                    for (int id : kToolChecks)
                    {
                        shown.push_back(w.Checked(id));
                        enabled.push_back(w.Enabled(id));
                        // Every box is inverted, so an option that is not written shows up
                        // whatever its starting value was.
                        w.SetCheck(id, !w.Checked(id));
                    }
                    w.Click(c.button);
                }));
                // Clipping is closed with OK in both cases, so the cancel case also shows that the
                // outer OK does not carry over the inner dialog's discarded changes.
                clipping.Click(IDOK);
            },
            kClipping);
        EXPECT_EQ(before, shown);
        EXPECT_EQ(std::vector<bool>(5, true), enabled);
        std::vector<bool> expected = before;
        if (c.written)
            expected.flip();
        EXPECT_EQ(expected, ToolOptions());
        // Four names for five check boxes, since the minimize option belongs to the settings model
        // and has no put in this log. Comparing the vectors checks the order and that each put
        // happens exactly once.
        const std::vector<std::string> puts =
            c.written ? std::vector<std::string>{"pan", "cross", "xy", "wh"} : std::vector<std::string>();
        EXPECT_EQ(puts, Torvex().toolPuts);
    }
}

TEST_F(SourceAreaOptionsDlgTest, ToolOptionsAreDisabledWithoutClipping)
{
    Screen()->SetEnableRegion(FALSE);
    std::vector<bool> enabled;
    // Opened directly, because with clipping off the Clipping dialog disables the button that
    // leads here.
    Run<CKeldraAreaSelectionToolOptionsDlg>(
        [&](DriverWindow& w) {
            for (int id : kToolChecks)
                enabled.push_back(w.Enabled(id));
            w.Click(IDCANCEL);
        },
        kToolOptions);
    EXPECT_EQ(std::vector<bool>(5, false), enabled);
}

TEST_F(SourceAreaOptionsDlgTest, EveryDialogRefusesToOpenWithoutAModel)
{
    const struct
    {
        const char* name;
        // Lambdas without captures convert to this pointer type. Each builds its dialog by default
        // construction, so no model is ever attached before DoModal.
        INT_PTR (*run)();
    } cases[] = {
        {"clipping", [] { return CKeldraSourceAreaOptionsDlg().DoModal(); }},
        {"tool options", [] { return CKeldraAreaSelectionToolOptionsDlg().DoModal(); }},
        {"source options", [] { return CKeldraSourceOptionsDlg().DoModal(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            c.run();
            // Reached only if DoModal returns normally, which means the missing model was not
            // refused.
            ADD_FAILURE() << "the dialog ran";
        }
        catch (const CVxException& error)
        {
            EXPECT_STREQ("", error.GetText());
        }
    }
}

} // namespace
