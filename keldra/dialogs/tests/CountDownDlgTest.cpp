// The Countdown to Capture dialog run modally, answered through its keys and buttons.
#include <gtest/gtest.h>

#include <string>

#include "CKeldraCountDownDlg.h"
#include "DialogDriver.h"
#include "KeldraDialogsResources.h"
#include "MessageWatch.h"
#include "VxFormatting.h"

namespace {

const char kCaption[] = "Countdown to Capture";

// Counts the dialogs of the calling thread that were shown.
class ShownDialogCounter
{
public:
    int Shown() const { return m_shown; }

private:
    int m_shown = 0;
    MessageWatch m_watch{MessageWatch::Sent, [this](const MSG& message) {
                             if (message.message != WM_SHOWWINDOW || !message.wParam)
                                 return;
                             char className[16] = "";
                             GetClassNameA(message.hwnd, className, sizeof className);
                             if (std::string(className) == "#32770")
                                 ++m_shown;
                         }};
};

TEST(CountDownDlgTest, NoDelayStartsAtOnceWithoutShowingTheDialog)
{
    for (int delay : {0, -3})
    {
        SCOPED_TRACE(delay);
        ShownDialogCounter counter;
        CKeldraCountDownDlg dialog;
        dialog.SetDelay(delay);
        EXPECT_EQ(0, dialog.DoModal());
        EXPECT_EQ(0, counter.Shown());
    }
}

TEST(CountDownDlgTest, UserAnswersStartOrAbort)
{
    struct Case
    {
        const char* name;
        DialogDriver::Script answer;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"Esc aborts", [](DriverWindow& w) { w.Key(VK_ESCAPE); }, 1},
        {"close box aborts", [](DriverWindow& w) { w.Close(); }, 1},
        {"Abort Capturing", [](DriverWindow& w) { w.Click(IDCANCEL); }, 1},
        {"Enter starts", [](DriverWindow& w) { w.Key(VK_RETURN); }, 0},
        {"Start Capturing", [](DriverWindow& w) { w.Click(IDOK); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKeldraCountDownDlg dialog;
        dialog.SetDelay(60);
        std::string remaining;
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                remaining = w.Text(IDC_KELDRA_COUNTDOWN_REMAINING);
                c.answer(w);
            },
            kCaption);
        driver.Start();
        EXPECT_EQ(c.expected, dialog.DoModal());
        EXPECT_EQ("", driver.Finish());
        // Shown at once; a slow machine may have passed one tick before the driver read it.
        const std::string full = static_cast<LPCSTR>(FormatDuration(60000));
        const std::string oneTickLess = static_cast<LPCSTR>(FormatDuration(59000));
        EXPECT_TRUE(remaining == full || remaining == oneTickLess) << remaining;
    }
}

TEST(CountDownDlgTest, DelayRunningOutStartsTheRecording)
{
    CKeldraCountDownDlg dialog;
    dialog.SetDelay(2);
    std::string remaining;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) { remaining = w.Text(IDC_KELDRA_COUNTDOWN_REMAINING); }, kCaption);
    driver.Start();
    EXPECT_EQ(0, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_FALSE(remaining.empty());
}

} // namespace
