// The tip of the day run from a real tips file and the application's per-user profile: tips
// cycle, the position survives a restart, a changed file starts from the top, and the start-up
// choice is stored by Close only.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CVxTipOfTheDayDlg.h"
#include "CWinApp.h"
#include "DialogDriver.h"
#include "VxUiResources.h"

namespace {

const char kSection[] = "Tip";

// Gives the tests the current tip without a window: the constructor has already read one from the
// file.
class TipProbe : public CVxTipOfTheDayDlg
{
public:
    using CVxTipOfTheDayDlg::CVxTipOfTheDayDlg;
    std::string Tip() const { return m_tip.GetString(); }
};

// Each test runs on its own registry key with an empty section and a fresh tips file. The key and
// profile name are put back afterwards, since the application object is shared by all tests in the
// process.
class TipOfTheDay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWinApp* app = AfxGetApp();
        m_oldKey = app->GetRegistryKey();
        m_oldProfile = app->GetProfileName();
        app->SetRegistryKey("Kova Test");
        // A null entry name deletes the whole section, so no start-up choice, position or time
        // stamp is carried over from another test.
        app->WriteProfileString(kSection, nullptr, nullptr);
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_file = std::string(temp) + "vx_tips.txt";
        // Blank-led, tab-led and empty lines are skipped; line ends of both kinds.
        WriteTips("First tip\n  indented, skipped\n\tskipped\n\nSecond tip\r\n\r\nThird tip\n");
    }
    void TearDown() override
    {
        CWinApp* app = AfxGetApp();
        app->WriteProfileString(kSection, nullptr, nullptr);
        // In MFC, setting the registry key also replaces the profile name, so the name is restored
        // after the key.
        app->SetRegistryKey(m_oldKey);
        app->SetProfileName(m_oldProfile);
        ::DeleteFileA(m_file.c_str());
    }
    void WriteTips(const char* text)
    {
        // Binary mode keeps the line ends as given; text mode would turn each "\n" into "\r\n" and
        // lose the mixture.
        std::FILE* file = std::fopen(m_file.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fputs(text, file);
        std::fclose(file);
    }
    static int ProfileInt(const char* entry, int fallback)
    {
        // The cast lets a fallback of -1 come back as -1, which the tests use to recognise an
        // absent entry.
        return static_cast<int>(AfxGetApp()->GetProfileInt(kSection, entry, fallback));
    }
    // DoModal blocks until the dialog ends, so the script has to be queued and the driver started
    // before it. Finish then reports what went wrong as text, empty if nothing did.
    static INT_PTR Run(CVxTipOfTheDayDlg& dialog, DialogDriver::Script script)
    {
        DialogDriver driver;
        driver.Expect(std::move(script), "Tip of the Day");
        driver.Start();
        INT_PTR result = dialog.DoModal();
        EXPECT_EQ("", driver.Finish());
        return result;
    }

    CString m_oldKey;
    CString m_oldProfile;
    std::string m_file;
};

TEST_F(TipOfTheDay, ShowsItsControlsAndCyclesTipsAcrossRestarts)
{
    {
        TipProbe dialog(m_file.c_str());
        EXPECT_TRUE(dialog.m_bStartup);
        EXPECT_EQ("First tip\n", dialog.Tip());
        std::string close, check, next, afterNext;
        // Each flag starts as the opposite of what is expected, so a script that never ran fails
        // the checks.
        bool checked = false, nextEnabled = false, frameVisible = true;
        INT_PTR result = Run(dialog, [&](DriverWindow& w) {
            close = w.Text(IDOK);
            check = w.Text(IDC_VX_TIP_STARTUP);
            next = w.Text(IDC_VX_TIP_NEXT);
            checked = w.Checked(IDC_VX_TIP_STARTUP);
            nextEnabled = w.Enabled(IDC_VX_TIP_NEXT);
            frameVisible = w.Visible(IDC_VX_TIP_FRAME);
            w.Click(IDC_VX_TIP_NEXT);
            w.Click(IDOK);
        });
        EXPECT_EQ(IDOK, result);
        EXPECT_EQ("&Close", close);
        EXPECT_EQ("&Show tips at startup", check);
        EXPECT_EQ("&Next Tip", next);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(nextEnabled);
        EXPECT_FALSE(frameVisible);
        EXPECT_EQ("Second tip\n", dialog.Tip());
    }
    // The entry holds the inverse of the box: ticked is stored as 0, unticked as 1.
    EXPECT_EQ(0, ProfileInt("StartUp", -1));
    EXPECT_NE("", std::string(AfxGetApp()->GetProfileString(kSection, "TimeStamp", "").GetString()));

    // The next start goes on after the last tip shown, even without showing the dialog; after
    // the last tip comes the first again.
    {
        TipProbe dialog(m_file.c_str());
        EXPECT_EQ("Third tip\n", dialog.Tip());
        CString tip;
        dialog.ReadNextTip(tip);
        // The wrapped-around tip counts as shown too, which is why the next dialog opens with the
        // second.
        EXPECT_STREQ("First tip\n", tip);
    }
    TipProbe dialog(m_file.c_str());
    EXPECT_EQ("Second tip\n", dialog.Tip());
}

TEST_F(TipOfTheDay, AChangedFileStartsFromTheTop)
{
    {
        // Constructing the dialog and letting it go is enough to store a position behind the first
        // tip; DoModal is not needed.
        TipProbe dialog(m_file.c_str());
    }
    EXPECT_GT(ProfileInt("FilePos", 0), 0);
    // Changing the stored stamp instead of the file has the same effect: the two no longer match.
    // The saved position is then dropped and the stamp is renewed while the dialog still exists.
    const char otherStamp[] = "Mon Jan  1 00:00:00 2001";
    AfxGetApp()->WriteProfileString(kSection, "TimeStamp", otherStamp);

    TipProbe dialog(m_file.c_str());
    EXPECT_EQ("First tip\n", dialog.Tip());
    EXPECT_STRNE(otherStamp, AfxGetApp()->GetProfileString(kSection, "TimeStamp", ""));
}

TEST_F(TipOfTheDay, StartUpChoiceIsStoredByCloseOnly)
{
    const struct
    {
        const char* name;
        bool pressNext;
        std::function<void(DriverWindow&)> end;
        INT_PTR result;
        // Only Close writes the entry; -1 is the fallback and means that nothing was stored.
        int storedStartUp;
        bool checkedBeforeEnd;
    } cases[] = {
        {"untick, Close", false, [](DriverWindow& w) { w.Click(IDOK); }, IDOK, 1, false},
        {"untick, Esc", false, [](DriverWindow& w) { w.Key(VK_ESCAPE); }, IDCANCEL, -1, false},
        {"untick, close box", false, [](DriverWindow& w) { w.Close(); }, IDCANCEL, -1, false},
        // Next Tip puts the stored flag, still on, back into the box.
        {"untick, Next Tip, Close", true, [](DriverWindow& w) { w.Click(IDOK); }, IDOK, 0, true},
    };
    for (const auto& c : cases)
    {
        // Without this, the value stored by one case would hide that the next one stores nothing.
        AfxGetApp()->WriteProfileString(kSection, nullptr, nullptr);
        TipProbe dialog(m_file.c_str());
        bool checked = !c.checkedBeforeEnd;
        EXPECT_EQ(c.result, Run(dialog,
                                [&](DriverWindow& w) {
                                    w.SetCheck(IDC_VX_TIP_STARTUP, false);
                                    if (c.pressNext)
                                        w.Click(IDC_VX_TIP_NEXT);
                                    // The box is read before the step that ends the dialog, as its
                                    // window is gone afterwards.
                                    checked = w.Checked(IDC_VX_TIP_STARTUP);
                                    c.end(w);
                                }))
            << c.name;
        EXPECT_EQ(c.checkedBeforeEnd, checked) << c.name;
        EXPECT_EQ(c.storedStartUp, ProfileInt("StartUp", -1)) << c.name;
    }
    // The stored choice reaches the next start-up.
    AfxGetApp()->WriteProfileInt(kSection, "StartUp", 1);
    TipProbe dialog(m_file.c_str());
    EXPECT_FALSE(dialog.m_bStartup);
}

TEST_F(TipOfTheDay, MissingFileShowsTheFixedTextAndKeepsThePosition)
{
    // An arbitrary position that must still be there at the end: a file missing for one start does
    // not cost the user their place.
    AfxGetApp()->WriteProfileInt(kSection, "FilePos", 7);
    {
        // Neither the named file nor "tips.txt" in the current folder exists.
        TipProbe dialog("C:\\no such folder\\tips of nothing.txt");
        EXPECT_EQ("Tips file does not exist in the prescribed directory", dialog.Tip());
        bool nextEnabled = true;
        Run(dialog, [&](DriverWindow& w) {
            // With no file there is no next tip, so the button must be disabled.
            nextEnabled = w.Enabled(IDC_VX_TIP_NEXT);
            w.Click(IDOK);
        });
        EXPECT_FALSE(nextEnabled);
    }
    EXPECT_EQ(7, ProfileInt("FilePos", 0));
}

TEST_F(TipOfTheDay, MissingFileFallsBackToTipsTxtInTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is saved here and put back for the
    // tests that follow.
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    // Cuts the file name off the path, leaving the temporary folder without its last backslash.
    std::string folder = m_file.substr(0, m_file.rfind('\\'));
    ASSERT_TRUE(::SetCurrentDirectoryA(folder.c_str()));
    std::FILE* file = std::fopen("tips.txt", "wb");
    ASSERT_NE(nullptr, file);
    std::fputs("Fallback tip\n", file);
    std::fclose(file);
    std::string tip;
    {
        // The inner block destroys the dialog before tips.txt is deleted, so a file it might still
        // hold open cannot block that.
        TipProbe dialog("no such tips.txt");
        tip = dialog.Tip();
    }
    ::DeleteFileA("tips.txt");
    ::SetCurrentDirectoryA(previous);
    EXPECT_EQ("Fallback tip\n", tip);
}

TEST_F(TipOfTheDay, FileWithoutTipsEndsWithAnEmptyTip)
{
    WriteTips("\n  only skipped lines\n\t\n");
    // The search wraps around at the end of the file, so it must also stop when a full round finds
    // no tip; otherwise this line would never return.
    TipProbe dialog(m_file.c_str());
    EXPECT_EQ("", dialog.Tip());
    // The old text shows that the string is really emptied and not just left alone.
    CString tip = "stale";
    dialog.ReadNextTip(tip);
    EXPECT_STREQ("", tip);
}

TEST_F(TipOfTheDay, LongLinesArriveInChunksOf999Characters)
{
    // The line has 1501 characters with its end: the first read takes 999, and the next takes the
    // remaining 501 and the newline as a tip of its own.
    std::string line(1500, 'x');
    WriteTips((line + "\n").c_str());
    TipProbe dialog(m_file.c_str());
    EXPECT_EQ(std::string(999, 'x'), dialog.Tip());
    CString tip;
    dialog.ReadNextTip(tip);
    EXPECT_EQ(std::string(501, 'x') + "\n", std::string(tip.GetString()));
}

} // namespace
