// The rich message box and the overwrite prompt driven like a user would, and the dialog-unit
// measurement.
#include <gtest/gtest.h>

#include "CVxMessageBoxEx.h"
#include "CVxOverwriteDlg.h"
#include "CWinApp.h"
#include "DialogDriver.h"
#include "VxDialogFunctions.h"
#include "VxUiResources.h"

namespace {

// Built at namespace scope, so the application object exists before a test opens its first dialog.
CWinApp theApp("Kova Scenecraft");

// These ids must stay distinct from -1 and 1024, through which the tests reach the box's text and
// check box.
const int kYes = 300;
const int kNo = 301;

// The script has to be handed over and the driver started before DoModal, because DoModal does not
// return until the box ends. Finish is called afterwards and must yield an empty string, while the
// caller judges the box's own result.
INT_PTR RunBox(CVxMessageBoxEx& box, DialogDriver::Script script)
{
    DialogDriver driver;
    driver.Expect(std::move(script));
    driver.Start();
    INT_PTR result = box.DoModal();
    EXPECT_EQ("", driver.Finish());
    return result;
}

// Yes is the default button and No the escape button, so Enter answers 300 and Esc or closing
// answers 301.
void Question(CVxMessageBoxEx& box, const char* text)
{
    box.AddButton(kYes, TRUE, FALSE, "&Yes");
    box.AddButton(kNo, FALSE, TRUE, "&No");
    box.SetStandardIcon(reinterpret_cast<LPCSTR>(IDI_QUESTION));
    box.m_caption = "Question";
    box.SetText(text);
}

TEST(RichMessageBox, ShowsItsTextButtonsAndAnswersThePressedId)
{
    CVxMessageBoxEx box(nullptr);
    Question(box, "Replace the file?");
    std::string caption, text, yes;
    bool sysMenu = false;
    // The window is gone once DoModal returns, so the script copies what it sees into locals and
    // the checks run later. Capturing by reference works because RunBox returns only after the
    // script is finished with.
    INT_PTR result = RunBox(box, [&](DriverWindow& w) {
        caption = w.Caption();
        text = w.Text(-1);
        yes = w.Text(kYes);
        sysMenu = (::GetWindowLongA(w.Handle(), GWL_STYLE) & WS_SYSMENU) != 0;
        w.Click(kNo);
    });
    EXPECT_EQ(kNo, result);
    EXPECT_EQ("Question", caption);
    EXPECT_EQ("Replace the file?", text);
    EXPECT_EQ("&Yes", yes);
    EXPECT_TRUE(sysMenu);
}

TEST(RichMessageBox, KeysAndCloseFollowTheDefaultAndEscapeButtons)
{
    // Each row gets a newly built box, so no state carries over from one row to the next.
    const struct
    {
        bool withEscape;
        std::function<void(DriverWindow&)> act;
        INT_PTR expected;
    } cases[] = {
        {true, [](DriverWindow& w) { w.Key(VK_ESCAPE); }, kNo},
        {true, [](DriverWindow& w) { w.Close(); }, kNo},
        {true, [](DriverWindow& w) { w.Key(VK_RETURN); }, kYes},
        // Without an Esc button, Esc and close do nothing; Enter, queued behind them, still ends
        // the box.
        {false,
         [](DriverWindow& w) {
             w.Key(VK_ESCAPE);
             w.Close();
             w.Key(VK_RETURN);
         },
         kYes},
    };
    for (const auto& c : cases)
    {
        CVxMessageBoxEx box(nullptr);
        box.AddButton(kYes, TRUE, FALSE, "&Yes");
        if (c.withEscape)
            box.AddButton(kNo, FALSE, TRUE, "&No");
        box.SetText("Go on?");
        EXPECT_EQ(c.expected, RunBox(box, c.act));
    }
}

TEST(RichMessageBox, CheckBoxStateIsReadAfterwardsAndNeverEndsTheBox)
{
    CVxMessageBoxEx box(nullptr);
    Question(box, "Warn again?");
    box.m_showCheckBox = TRUE;
    std::string checkText;
    INT_PTR result = RunBox(box, [&](DriverWindow& w) {
        checkText = w.Text(1024);
        // The expected answer is kYes from the Enter that follows; had the click ended the box,
        // the result would not come from the default button.
        w.Click(1024);
        w.Key(VK_RETURN);
    });
    EXPECT_EQ("&Don't show this dialog again", checkText);
    EXPECT_EQ(kYes, result);
    EXPECT_TRUE(box.m_checkBoxState);
}

TEST(RichMessageBox, SizesItselfToItsText)
{
    auto clientWidth = [](const char* text) {
        CVxMessageBoxEx box(nullptr);
        box.AddButton(kYes, TRUE, TRUE, "OK");
        box.SetText(text);
        LONG width = 0, textWidth = 0;
        RunBox(box, [&](DriverWindow& w) {
            width = w.ClientRect().right;
            // Only the difference of the edges is used, so the origin of the coordinates does not
            // matter.
            RECT rect = w.Rect(-1);
            textWidth = rect.right - rect.left;
            w.Click(kYes);
        });
        return std::make_pair(width, textWidth);
    };
    auto oneWord = clientWidth("Done.");
    auto longLine =
        clientWidth("This is a considerably longer message that needs a much wider box to stay on few lines.");
    EXPECT_GT(longLine.first, oneWord.first);
    // The long text has 87 characters against 5, about 17 times as many, so a factor of three
    // leaves room for wrapping and for different fonts.
    EXPECT_GT(longLine.second, oneWord.second * 3);
    // Never narrower than the button row and both margins.
    EXPECT_GE(oneWord.first, 40);
}

struct OverwriteRun
{
    INT_PTR result;
    bool skipVisible;
    bool checkVisible;
    std::string skipText;
    LONG height;
};

// A button of 0 stands for pressing Esc instead of clicking a control.
OverwriteRun RunOverwrite(int mode, bool applyToAll, int button, const char* message = "C:\\clip.avi exists.")
{
    CVxOverwriteDlg dialog(nullptr);
    dialog.SetMode(mode);
    dialog.SetTexts("Overwrite", message);
    // Zeroed first, so the fields have defined values even if the script never runs.
    OverwriteRun run = {};
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            run.skipVisible = w.Visible(IDC_VX_OVERWRITE_SKIP);
            run.checkVisible = w.Visible(IDC_VX_OVERWRITE_APPLY_ALL);
            run.skipText = w.Text(IDC_VX_OVERWRITE_SKIP);
            run.height = w.ClientRect().bottom;
            // The box must be ticked before the button is pressed, since the button ends the
            // dialog.
            if (applyToAll)
                w.SetCheck(IDC_VX_OVERWRITE_APPLY_ALL, true);
            if (button == 0)
                w.Key(VK_ESCAPE);
            else
                w.Click(button);
        },
        "Overwrite");
    driver.Start();
    run.result = dialog.DoModal();
    EXPECT_EQ("", driver.Finish());
    return run;
}

TEST(OverwriteDlg, AnswersPerModeAndButton)
{
    const struct
    {
        int mode;
        bool all;
        int button;
        // In mode 0 the buttons answer 1, 2, 4 and 8, and ticking the check box adds 0x100, so
        // Skip becomes 0x102. Esc answers like Abort. Mode 2 has its own codes: Replace gives 16
        // rather than 1.
        INT_PTR code;
    } cases[] = {
        {0, true, IDC_VX_OVERWRITE_REPLACE, 0x101},
        {0, true, IDC_VX_OVERWRITE_SKIP, 0x102},
        {0, true, IDC_VX_OVERWRITE_RENAME, 0x104},
        {0, true, IDC_VX_OVERWRITE_ABORT, 0x108},
        {0, true, 0, 0x108},
        {0, false, IDC_VX_OVERWRITE_REPLACE, 1},
        {1, false, IDC_VX_OVERWRITE_RENAME, 4},
        {1, false, 0, 8},
        {2, false, IDC_VX_OVERWRITE_REPLACE, 16},
        {2, false, IDC_VX_OVERWRITE_SKIP, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, RunOverwrite(c.mode, c.all, c.button).result) << c.mode << " " << c.button;
}

TEST(OverwriteDlg, ModesShowTheirControls)
{
    OverwriteRun all = RunOverwrite(0, false, IDC_VX_OVERWRITE_ABORT);
    OverwriteRun three = RunOverwrite(1, false, IDC_VX_OVERWRITE_ABORT);
    OverwriteRun reuse = RunOverwrite(2, false, IDC_VX_OVERWRITE_ABORT);
    EXPECT_TRUE(all.skipVisible && all.checkVisible);
    EXPECT_EQ("&Skip", all.skipText);
    EXPECT_FALSE(three.skipVisible || three.checkVisible);
    EXPECT_LT(three.height, all.height);
    EXPECT_TRUE(reuse.skipVisible);
    EXPECT_FALSE(reuse.checkVisible);
    // Mode 2 relabels the Skip control rather than adding another, and that same id answers 32
    // there.
    EXPECT_EQ("Re&use", reuse.skipText);
}

TEST(DialogUnits, ConvertWithTheMeasuringDialogsFont)
{
    // The arguments are converted in place. A horizontal unit is a quarter of the font's average
    // character width and a vertical one an eighth of its height, so at 6 by 16 pixels, 100 and
    // 100 become 150 and 200.
    int x = 100, y = 100;
    EXPECT_TRUE(DialogUnitsToPixels(x, y));
    EXPECT_GT(x, 100);
    EXPECT_GT(y, 100);
    int zeroX = 0, zeroY = 0;
    DialogUnitsToPixels(zeroX, zeroY);
    EXPECT_EQ(0, zeroX);
}

} // namespace
