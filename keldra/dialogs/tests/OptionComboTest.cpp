// The option list of an option dialog on a real sorted combo box: the list's order is not the
// enumeration's, the model's choice is found and written by its enumeration index, a list that
// cannot be used is disabled, a refused choice is reported and springs back, and filling and
// selecting write nothing into the model.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AttendedBoxes.h"
#include "CVxEnumeration.h"
#include "CVxException.h"
#include "CWnd.h"
#include "DialogDriver.h"
#include "KeldraOptionCombo.h"
#include "KeldraOptionErrors.h"

namespace {

const char kBoxCaption[] = "KeldraDialogsTest";
const int kComboId = 100;

// The choices of one setting; the model refuses the entries it is told to. Lives on the test's
// stack.
class ScriptedProxy : public IVxOptionsProxy<long>
{
public:
    // Entry values count up from 0 in the order of the texts, so an entry's value equals its
    // enumeration index: {"b", "a"} gives b = 0 and a = 1.
    explicit ScriptedProxy(std::initializer_list<const char*> texts) : m_entries(new CVxEnumeration<long>)
    {
        // Pairs with the Release in the destructor, which keeps the enumeration alive for as long
        // as the proxy hands out references to it.
        m_entries->AddRef();
        long value = 0;
        for (const char* text : texts)
            m_entries->Add(value++, text);
    }
    ~ScriptedProxy() override { m_entries->Release(); }

    bool QueryGuid(REFGUID, void**) override { return false; }
    // AddRef and Release count nothing, because the test's scope ends the proxy's life and a
    // Release must not delete a stack object.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage*) override {}
    IVxEnumeration<long>& GetEnumeration() override { return *m_entries; }
    void Select(int index) override
    {
        // Recorded before the refusal check, so a refused attempt appears in written as well,
        // while selected keeps its earlier value because the throw comes first.
        written.push_back(index);
        if (index == refused)
            throw CVxException(refusal);
        selected = index;
    }
    int GetSelected() override { return selected; }
    void Refresh() override {}

    int selected = -1;
    // -2 is neither a list index nor the -1 used for no selection, so nothing is refused until a
    // test sets an entry.
    int refused = -2;
    const char* refusal = "";
    std::vector<int> written;

private:
    CVxEnumeration<long>* m_entries;
};

// The smallest option dialog: one sorted list that shows the model's choice and writes the user's,
// reporting a refusal as the source options do and showing the model's value again.
class OptionHost : public CWnd
{
public:
    explicit OptionHost(ScriptedProxy& proxy) : m_proxy(proxy)
    {
        CreateEx(0, "STATIC", "options", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr);
        // CBS_SORT is what makes list positions differ from enumeration indices; without it,
        // mixing up the two would go unnoticed.
        combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 10,
                                10, 120, 150, m_hWnd, reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
        ::SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    ~OptionHost() override { DestroyWindow(); }

    void UpdateControls()
    {
        // The list has to be filled first, since selecting looks for the model's choice among the
        // items present.
        FillOptionCombo(combo, m_proxy);
        SelectOptionComboItem(combo, m_proxy);
    }

    // The user picks the item at that list position.
    void Choose(int item)
    {
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification a real pick would
        // cause is sent by hand and reaches OnCommand before Choose returns.
        SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }

    std::string ItemText(int item) const
    {
        // CB_GETLBTEXT takes no buffer size. The longest text used here has 44 characters and fits
        // with its terminator; longer ones need a larger buffer.
        char text[64] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Gives a list position, not an enumeration index, and CB_ERR (-1) when no item is selected.
    int Current() const { return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

    HWND combo;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) != kComboId || HIWORD(wParam) != CBN_SELCHANGE)
            return CWnd::OnCommand(wParam, lParam);
        try
        {
            WriteOptionComboChoice(combo, m_proxy);
        }
        catch (const CVxException& e)
        {
            ShowOptionError(e, true);
            // The combo already shows the refused item at this point. Reading the model again
            // brings back the earlier choice, which the refusal left untouched.
            UpdateControls();
        }
        return TRUE;
    }

private:
    // Held by reference, so the proxy must outlive the host; the tests declare it first for that
    // reason.
    ScriptedProxy& m_proxy;
};

TEST(OptionComboTest, TheListKeepsItsOwnOrderAndWritesTheEnumerationIndex)
{
    ScriptedProxy proxy{"Stop capturing", "Continue capturing from last source position", "Fill with color"};
    proxy.selected = 2;
    OptionHost host(proxy);
    host.UpdateControls();
    ASSERT_EQ(3, SendMessageA(host.combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("Continue capturing from last source position", host.ItemText(0));
    EXPECT_EQ("Fill with color", host.ItemText(1));
    EXPECT_EQ("Stop capturing", host.ItemText(2));
    EXPECT_TRUE(IsWindowEnabled(host.combo));
    // Sorted, the entries 0, 1, 2 stand at positions 2, 0, 1, so entry 2, "Fill with color", is at
    // position 1.
    EXPECT_EQ(1, host.Current()) << "the model's choice is enumeration entry 2";
    EXPECT_TRUE(proxy.written.empty()) << "filling and selecting wrote into the model";

    const struct
    {
        int item;
        // The enumeration index expected in the model for that list position. Position 2 shows
        // "Stop capturing", which was added first and so is entry 0.
        int written;
    } picks[] = {{2, 0}, {0, 1}, {1, 2}};
    for (const auto& p : picks)
    {
        host.Choose(p.item);
        ASSERT_FALSE(proxy.written.empty());
        EXPECT_EQ(p.written, proxy.written.back()) << "list position " << p.item;
    }
    EXPECT_EQ(3u, proxy.written.size());
}

TEST(OptionComboTest, AChoiceTheListDoesNotHoldLeavesTheSelectionAndAnEmptyListIsDisabled)
{
    {
        ScriptedProxy proxy{"b", "a"};
        proxy.selected = 0;
        OptionHost host(proxy);
        host.UpdateControls();
        // "b" is entry 0 but sorts behind "a", so it is found at position 1.
        EXPECT_EQ(1, host.Current());
        proxy.selected = -1;
        EXPECT_FALSE(SelectOptionComboItem(host.combo, proxy));
        EXPECT_EQ(1, host.Current());
        EXPECT_TRUE(IsWindowEnabled(host.combo));
        // Past the end of the two entries, as -1 is before their start; both must return false and
        // leave position 1 selected.
        proxy.selected = 7;
        EXPECT_FALSE(SelectOptionComboItem(host.combo, proxy));
        EXPECT_EQ(1, host.Current());
        EXPECT_TRUE(proxy.written.empty());
    }
    {
        ScriptedProxy proxy{};
        proxy.selected = 0;
        OptionHost host(proxy);
        host.UpdateControls();
        EXPECT_EQ(0, SendMessageA(host.combo, CB_GETCOUNT, 0, 0));
        EXPECT_FALSE(IsWindowEnabled(host.combo));
        EXPECT_FALSE(SelectOptionComboItem(host.combo, proxy));
        // An empty list cannot take a selection, yet the notification still goes out, so the write
        // function runs with no current item and must leave the model alone.
        host.Choose(0);
        EXPECT_TRUE(proxy.written.empty()) << "nothing to choose, nothing written";
    }
}

TEST(OptionComboTest, ARefusedChoiceIsReportedAndSpringsBack)
{
    AttendedBoxes attended;
    const struct
    {
        const char* refusal;
        const char* shown;
    } cases[] = {
        {"The device is busy.", "Can't set option.\nThe device is busy."},
        {"", "Can't set option.\nUnknown error occured."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        // Sorted as alpha, mu, zeta. The model's entry 0, zeta, is at position 2, and picking
        // position 0 asks for alpha, entry 1, which is the refused one.
        ScriptedProxy proxy{"zeta", "alpha", "mu"};
        proxy.selected = 0;
        proxy.refused = 1;
        proxy.refusal = c.refusal;
        OptionHost host(proxy);
        host.UpdateControls();
        ASSERT_EQ(2, host.Current());
        std::string box;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                box = w.Text(0xFFFF);
                w.Click(IDOK);
            },
            kBoxCaption);
        // Must run before Choose, which sends its notification synchronously and so does not
        // return until the error box has been closed.
        driver.Start();
        host.Choose(0);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.shown, box);
        // A single entry shows that restoring the list did not write the old value back.
        EXPECT_EQ(std::vector<int>{1}, proxy.written);
        EXPECT_EQ(2, host.Current()) << "the list shows the model's choice again";
    }
}

TEST(OptionComboTest, TheDroppedWidthFitsTheWidestItemInTheCombosFont)
{
    ScriptedProxy proxy{"x", "Continue capturing from last source position", "Fill"};
    OptionHost host(proxy);
    host.UpdateControls();
    HDC dc = GetDC(host.combo);
    // A window's DC starts with the system font, so the combo's own font has to be selected before
    // measuring or the widths would not match.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE widest = {};
    const char longest[] = "Continue capturing from last source position";
    GetTextExtentPoint32A(dc, longest, sizeof longest - 1, &widest);
    SelectObject(dc, old);
    ReleaseDC(host.combo, dc);
    // With a text 210 wide, a scroll bar of 17 and an edge of 2, this gives 210 + 17 + 8 = 235.
    const int expected = std::max<int>(widest.cx, GetSystemMetrics(SM_CXVSCROLL)) + GetSystemMetrics(SM_CXVSCROLL) +
                         4 * GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(expected, CalcComboDroppedWidth(host.combo));
    // The dropped list is never narrower than the combo, 120 here, so the long text must need more
    // than that for the two widths to agree.
    EXPECT_EQ(expected, SendMessageA(host.combo, CB_GETDROPPEDWIDTH, 0, 0));
}

} // namespace
