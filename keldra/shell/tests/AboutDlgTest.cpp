// The About dialog run modally and answered by the dialog driver; the link's shell open is
// replaced so that a click shows what it would open without starting a browser.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "CKeldraAboutDlg.h"
#include "DialogDriver.h"
#include "KeldraShellResources.h"
#include "WaitUntil.h"

namespace {

std::string g_opened;
std::string g_verb;
std::atomic<bool> g_clicked(false);

HINSTANCE WINAPI RecordOpen(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    g_verb = verb ? verb : "";
    g_opened = file ? file : "";
    g_clicked = true;
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

TEST(AboutDlgTest, ShowsDialog130WithTheVersionAndALinkToTheWebSite)
{
    CXTHyperLink::ShellOpenFunction previous = CXTHyperLink::SetShellOpenFunction(&RecordOpen);
    g_opened.clear();
    g_clicked = false;
    std::string caption;
    std::string link;
    bool hasVersion = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        caption = w.Caption();
        link = w.Text(IDC_KELDRA_ABOUT_LINK);
        char text[128] = "";
        for (HWND child = GetWindow(w.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            GetWindowTextA(child, text, sizeof text);
            hasVersion = hasVersion || std::string(text) == "Kova Scenecraft Version 1.0";
        }
        // A click as the mouse makes it, through the dialog's own loop.
        HWND item = w.Item(IDC_KELDRA_ABOUT_LINK);
        PostMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_TRUE(WaitUntil([] { return g_clicked.load(); }, 15000));
        w.Click(IDOK);
    });
    driver.Start();
    CKeldraAboutDlg dialog;
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    CXTHyperLink::SetShellOpenFunction(previous);

    EXPECT_EQ("About Kova Scenecraft", caption);
    EXPECT_TRUE(hasVersion);
    EXPECT_EQ(CKeldraAboutDlg::kWebSiteHost, link);
    EXPECT_EQ(CKeldraAboutDlg::kWebSiteUrl, g_opened);
    EXPECT_EQ("open", g_verb);
}

} // namespace
