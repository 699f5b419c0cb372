// Property sheets and wizards over the system sheet, run by the framework's loop.
#include <stdexcept>

#include <gtest/gtest.h>

#include "CDataExchange.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "DialogDriver.h"
#include "TestResources.h"
#include "WaitUntil.h"

namespace {

// Child ids of the system sheet's own wizard buttons, which the driver uses in the same way as a
// page's control ids.
const int kBackButton = 0x3023;
const int kNextButton = 0x3024;
const int kFinishButton = 0x3025;

// A page with one exchanged text, whose activation count lets the wizard test check how often it
// was shown.
class EditPage : public CPropertyPage
{
public:
    EditPage() : CPropertyPage(IDD_TEST_PAGE_ONE) {}
    CString m_text = "page text";
    int m_activations = 0;

    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_TEST_PAGE_EDIT, m_text); }
    BOOL OnSetActive() override
    {
        ++m_activations;
        // The parent window is the sheet. When the lookup finds no such object the cast gives
        // null, and the page is activated without setting buttons.
        if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
            sheet->SetWizardButtons(PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
};

// The last page of the two-page sheets. It records that the wizard finished, and its button raises
// an exception from inside a message handler.
class ThrowPage : public CPropertyPage
{
public:
    ThrowPage() : CPropertyPage(IDD_TEST_PAGE_TWO) {}
    bool m_finished = false;

    BOOL OnSetActive() override
    {
        // PSWIZB_FINISH makes the sheet show Finish in place of Next, which the wizard test waits
        // for.
        if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
            sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return TRUE;
    }
    BOOL OnWizardFinish() override
    {
        m_finished = true;
        // TRUE lets the wizard close; FALSE would keep it open.
        return TRUE;
    }

protected:
    void OnThrow() { throw std::invalid_argument("thrown from a page"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowPage, CPropertyPage)
    ON_BN_CLICKED(IDC_TEST_THROW, OnThrow)
END_MESSAGE_MAP()

TEST(Sheet, OkKeepsWhatThePagesExchanged)
{
    EditPage one;
    ThrowPage two;
    CPropertySheet sheet("Test Sheet");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    DialogDriver driver;
    std::string shown;
    driver.Expect(
        [&](DriverWindow& w) {
            // The text is read before it is replaced, so the test sees both directions of the
            // exchange: "page text" going into the control and "changed" coming back into m_text.
            shown = w.Text(IDC_TEST_PAGE_EDIT);
            w.SetText(IDC_TEST_PAGE_EDIT, "changed");
            w.PostClick(IDOK);
        },
        "Test Sheet");
    // The driver has to be started first, because DoModal does not return until the sheet has
    // closed.
    driver.Start();
    EXPECT_EQ(IDOK, sheet.DoModal());
    // An empty text means that the driver had no failure to report.
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("page text", shown);
    EXPECT_STREQ("changed", one.m_text);
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

TEST(Sheet, CancelAnswersIdCancel)
{
    EditPage one;
    CPropertySheet sheet("Test Sheet");
    sheet.AddPage(&one);
    DialogDriver driver;
    driver.Expect([](DriverWindow& w) { w.PostClick(IDCANCEL); });
    driver.Start();
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ("", driver.Finish());
}

TEST(Sheet, PageExceptionReachesDoModal)
{
    EditPage one;
    ThrowPage two;
    CPropertySheet sheet("Test Sheet");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    // Page indexes start at 0, so the sheet opens on ThrowPage, whose button the driver clicks.
    sheet.SetActivePage(1);
    DialogDriver driver;
    driver.Expect([](DriverWindow& w) { w.PostClick(IDC_TEST_THROW); });
    driver.Start();
    try
    {
        sheet.DoModal();
        // Reached only if the page's exception was lost on its way out of the sheet's message
        // loop.
        ADD_FAILURE() << "DoModal returned";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ("thrown from a page", e.what());
    }
    EXPECT_EQ("", driver.Finish());
    // The sheet's window must be gone even though DoModal was left by an exception.
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

TEST(Sheet, WizardWalksToFinish)
{
    EditPage one;
    ThrowPage two;
    CPropertySheet sheet("Test Wizard");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.SetWizardMode();
    DialogDriver driver;
    bool backShownOnLast = false;
    driver.Expect([&](DriverWindow& w) {
        w.PostClick(kNextButton);
        // The second page's button becomes visible only after the sheet has handled the click on
        // Next, so the test polls for up to 5000 ms before it looks at the buttons.
        if (!WaitUntil([&] { return w.Visible(IDC_TEST_THROW); }, 5000))
            throw std::runtime_error("Next did not show the last page");
        backShownOnLast = w.Enabled(kBackButton);
        if (!WaitUntil([&] { return w.Visible(kFinishButton); }, 5000))
            throw std::runtime_error("the last page did not show Finish");
        w.PostClick(kFinishButton);
    });
    driver.Start();
    // A finished wizard answers ID_WIZFINISH, where an ordinary sheet answers IDOK.
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(backShownOnLast);
    EXPECT_TRUE(two.m_finished);
    // The walk goes forward only, so the first page is activated once, at the start.
    EXPECT_EQ(1, one.m_activations);
}

} // namespace
