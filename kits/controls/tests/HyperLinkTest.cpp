// The hyperlink: its look, its cursor, and a click that opens its target through the shell.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CXTHyperLink.h"
#include "WaitUntil.h"

namespace {

// Each open request as "verb file", in order; it is global because the replaced function is a
// plain function pointer.
std::vector<std::string> g_opened;

HINSTANCE WINAPI RecordOpen(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    g_opened.push_back(std::string(verb) + " " + file);
    // Any result above 32 counts as success for the shell.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

// Each test gets a visible parent with one link whose shell function is the recorder, so no
// browser starts. The earlier function is put back afterwards because it is shared by all links.
class HyperLinkTest : public ::testing::Test
{
protected:
    CWnd parent;
    CXTHyperLink link;
    CXTHyperLink::ShellOpenFunction previous = nullptr;

    void SetUp() override
    {
        g_opened.clear();
        previous = CXTHyperLink::SetShellOpenFunction(RecordOpen);
        ASSERT_TRUE(CWnd::RegisterFrameworkClass("KkitHyperLinkTestParent"));
        ASSERT_TRUE(parent.CreateEx(0, "KkitHyperLinkTestParent", "about", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                                    300, 120, nullptr, nullptr));
        ASSERT_TRUE(link.Create("www.example.com", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &parent, 5));
    }
    void TearDown() override
    {
        link.DestroyWindow();
        parent.DestroyWindow();
        CXTHyperLink::SetShellOpenFunction(previous);
    }

    void ClickLink()
    {
        // The messages are posted, so the click takes effect only when they are dispatched; the
        // tests therefore wait for the record.
        link.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        link.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
};

TEST_F(HyperLinkTest, LooksLikeALinkWithAHandCursor)
{
    LOGFONTA font = {};
    HFONT handle = reinterpret_cast<HFONT>(link.SendMessage(WM_GETFONT));
    ASSERT_NE(0, ::GetObjectA(handle, sizeof font, &font));
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_NE(0u, link.GetStyle() & SS_NOTIFY);
    link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The system's hand cursor is shared, so loading it again gives the same handle to compare.
    EXPECT_EQ(::LoadCursor(nullptr, IDC_HAND), ::GetCursor());
}

TEST_F(HyperLinkTest, AClickOpensTheTargetWithTheShell)
{
    ClickLink();
    // This is an assertion because reading g_opened[0] from an empty list would be invalid.
    ASSERT_TRUE(WaitUntil([] { return !g_opened.empty(); }, 5000, true));
    EXPECT_EQ("open www.example.com", g_opened[0]) << "without a URL the text is the target";

    link.SetURL("https://www.example.com/kova");
    ClickLink();
    ASSERT_TRUE(WaitUntil([] { return g_opened.size() == 2; }, 5000, true));
    EXPECT_EQ("open https://www.example.com/kova", g_opened[1]);
}

} // namespace
