// The numeric edit, the masked edit and the time edit driven by the messages of a user's keys:
// what they accept, correct and refuse (pasting included), and what they tell their parent.
#include <gtest/gtest.h>

#include "CVxEditCtrl.h"
#include "CVxTimeMaskEdit.h"
#include "ControlTestSupport.h"
#include "VxClipboardText.h"

namespace {

std::string Text(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return static_cast<LPCSTR>(text);
}

// Sends the characters straight to the window without key-down messages. The cast keeps characters
// above 127 from being sign-extended.
void Type(CWnd& wnd, const char* keys)
{
    for (const char* k = keys; *k; ++k)
        wnd.SendMessage(WM_CHAR, static_cast<unsigned char>(*k), 1);
}

// The edit is declared after the parent, so it is destroyed first.
class NumericEditTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxEditCtrl edit;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop());
        ASSERT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &parent, 101));
        edit.SetNumeric(TRUE);
    }
    void SetText(const char* text, int selStart, int selEnd)
    {
        edit.SetWindowText(text);
        edit.SetSel(selStart, selEnd);
    }
};

TEST_F(NumericEditTest, DecimalPlacesLimitDigitsAfterThePoint)
{
    edit.AllowDecimals(TRUE);
    edit.SetDecimalPlaces(2);
    // At the end a third decimal is refused. Over the selected "14" the 5 leaves only one decimal,
    // and before the point the limit does not apply.
    SetText("3.14", 4, 4);
    Type(edit, "5");
    EXPECT_EQ("3.14", Text(edit));
    SetText("3.14", 2, 4);
    Type(edit, "5");
    EXPECT_EQ("3.5", Text(edit));
    SetText("3.14", 0, 0);
    Type(edit, "2");
    EXPECT_EQ("23.14", Text(edit));
    EXPECT_DOUBLE_EQ(23.14, edit.GetDoubleValue());
}

TEST_F(NumericEditTest, SignRules)
{
    // A minus goes to the front wherever the caret is, a second one changes nothing, and a plus
    // removes it. "0" takes no minus, while an empty text does, as the start of a number. A digit
    // typed before the sign lands behind it: "-5" becomes "-75".
    edit.AllowNegative(TRUE);
    struct Case
    {
        const char* text;
        int caret;
        const char* keys;
        const char* result;
    } cases[] = {
        {"12", 1, "-", "-12"}, {"-12", 1, "-", "-12"}, {"-12", 2, "+", "12"}, {"0", 1, "-", "0"},
        {"", 0, "-", "-"},     {"12", 0, "+", "12"},   {"-5", 0, "7", "-75"}, {"12", 2, "x", "12"},
    };
    for (const Case& c : cases)
    {
        SetText(c.text, c.caret, c.caret);
        Type(edit, c.keys);
        EXPECT_EQ(c.result, Text(edit)) << c.text << " " << c.keys;
    }
    edit.AllowNegative(FALSE);
    EXPECT_EQ("12", Text(edit));
    SetText("5", 1, 1);
    // Both keys are refused: negatives were just switched off and decimals were never allowed in
    // this test.
    Type(edit, "-.");
    EXPECT_EQ("5", Text(edit));
}

TEST_F(NumericEditTest, PasteTakesOnlyNumbers)
{
    edit.AllowNegative(TRUE);
    edit.AllowDecimals(TRUE);
    // A paste is taken whole or not at all. Over part of "99" only digits pass: "12" gives "129",
    // while "-1" and "1.5" leave the text alone.
    struct Case
    {
        const char* before;
        int selStart;
        int selEnd;
        const char* clip;
        const char* after;
    } cases[] = {
        {"", 0, 0, "1-2", "1-2"},  {"", 0, 0, "1.2.3", ""},  {"", 0, 0, "12a", ""},     {"9", 1, 1, "-4", "9-4"},
        {"99", 0, 1, "12", "129"}, {"99", 0, 1, "-1", "99"}, {"99", 0, 1, "1.5", "99"},
    };
    for (const Case& c : cases)
    {
        SetText(c.before, c.selStart, c.selEnd);
        ASSERT_TRUE(VxSetClipboardText(parent.m_hWnd, c.clip));
        edit.SendMessage(WM_PASTE);
        EXPECT_EQ(c.after, Text(edit)) << c.clip;
    }
}

TEST_F(NumericEditTest, SettersFormatAndLosingFocusNotifies)
{
    edit.AllowDecimals(TRUE);
    edit.SetDecimalPlaces(3);
    edit.SetDoubleValue(2.5);
    EXPECT_EQ("2.500", Text(edit));
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(5, start);
    EXPECT_EQ(5, end);
    EXPECT_FALSE(edit.SetDecimalPlaces(-1));
    EXPECT_TRUE(edit.SetDecimalPlaces(0));
    // Surplus decimals are cut, not rounded, as 7.9 giving "7" shows.
    EXPECT_EQ("2", Text(edit));
    edit.SetDoubleValue(7.9);
    EXPECT_EQ("7", Text(edit));
    edit.SetIntValue(-42);
    EXPECT_EQ("-42", Text(edit));

    parent.Clear();
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(std::vector<UINT>{1}, parent.Codes());
    EXPECT_EQ(101u, parent.events[0].id);
}

class TimeEditTest : public ::testing::Test
{
protected:
    RecordingParent parent;
    CVxTimeMaskEdit edit;

    // The digits are set before the window exists, so its first text already has the fraction. The
    // function must return void for the ASSERT macros to compile.
    void Create(int fractionDigits)
    {
        ASSERT_TRUE(parent.CreateTop());
        edit.SetFractionDigits(fractionDigits);
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), &parent, 102));
    }
    void Key(UINT vk) { edit.SendMessage(WM_KEYDOWN, vk, 1); }
};

TEST_F(TimeEditTest, TypingSkipsLiteralsAndLeavingClamps)
{
    Create(3);
    EXPECT_EQ("00:00:00.000", Text(edit));
    edit.SetSel(0, 0);
    // Six digits fill hours, minutes and seconds, passing over the colons. The 75 may stand while
    // the user types and becomes 59 only when the focus leaves, with one notification.
    Type(edit, "123075");
    EXPECT_EQ("12:30:75.000", Text(edit));
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ("12:30:59.000", Text(edit));
    EXPECT_EQ(std::vector<UINT>{1025}, parent.Codes());
    int h = 0, m = 0, s = 0, f = -1;
    edit.GetTime(&h, &m, &s, &f);
    EXPECT_EQ(12, h);
    EXPECT_EQ(30, m);
    EXPECT_EQ(59, s);
    EXPECT_EQ(0, f);
}

TEST_F(TimeEditTest, RefusesLettersAndEnterClampsMinutes)
{
    Create(0);
    edit.SetSel(3, 3);
    // The letter is refused without moving the caret, so the 9 still lands on the tens of the
    // minutes.
    Type(edit, "a9");
    EXPECT_EQ("00:90:00", Text(edit));
    Key(VK_RETURN);
    EXPECT_EQ("00:59:00", Text(edit));
    EXPECT_EQ(std::vector<UINT>{1025}, parent.Codes());
    // Without fraction digits GetTime leaves the caller's variable untouched, which 77 makes
    // visible.
    int f = 77;
    int h = 0, m = 0, s = 0;
    edit.GetTime(&h, &m, &s, &f);
    EXPECT_EQ(77, f);
    EXPECT_EQ(0, edit.GetFraction());
}

TEST_F(TimeEditTest, SettersAndDeletion)
{
    Create(2);
    // Positions 0-1, 3-4, 6-7 and 9-10 take digits, while 2, 5 and 8 hold the literals. Deleting
    // writes "0" into a digit position, so the text keeps its 11 characters.
    edit.SetTime(1, 2, 3, 45);
    EXPECT_EQ("01:02:03.45", Text(edit));
    edit.SetMinutes(30);
    EXPECT_EQ("01:30:03.45", Text(edit));
    EXPECT_EQ(45, edit.GetFraction());
    // Backspace after the colon goes back over it and writes the prompt.
    edit.SetSel(3, 3);
    Key(VK_BACK);
    EXPECT_EQ("00:30:03.45", Text(edit));
    // Delete on a literal clears the next input position.
    edit.SetSel(5, 5);
    Key(VK_DELETE);
    EXPECT_EQ("00:30:03.45", Text(edit));
    edit.SetSel(6, 6);
    Key(VK_DELETE);
    EXPECT_EQ("00:30:03.45", Text(edit)); // the default character there is the prompt "0"
    edit.SetSel(7, 7);
    Key(VK_DELETE);
    EXPECT_EQ("00:30:00.45", Text(edit));
    // A selection is cleared as a whole.
    edit.SetSel(0, 11);
    Key(VK_DELETE);
    EXPECT_EQ("00:00:00.00", Text(edit));
}

TEST_F(TimeEditTest, PasteGoesThroughTheMask)
{
    Create(0);
    ASSERT_TRUE(VxSetClipboardText(parent.m_hWnd, "1x2"));
    edit.SetSel(0, 0);
    edit.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    // The x does not fit the mask and is dropped without ending the paste.
    EXPECT_EQ("12:00:00", Text(edit));
    // A paste into the middle stops at the end of the text.
    ASSERT_TRUE(VxSetClipboardText(parent.m_hWnd, "98765"));
    edit.SetSel(6, 6);
    edit.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    // Only two positions are left, so "765" is lost. The 98 stays because nothing has clamped the
    // seconds yet.
    EXPECT_EQ("12:00:98", Text(edit));
}

} // namespace
