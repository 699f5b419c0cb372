// Dialogs from resources and from memory, driven like a user would: texts and controls shown,
// data exchanged, results per button, the owner of a parentless dialog, exceptions from handlers
// reaching the DoModal caller while the application keeps running, and a dialog that shows after
// the driver stopped waiting for it.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "CDataExchange.h"
#include "CDialog.h"
#include "CWinApp.h"
#include "DialogDriver.h"
#include "TestResources.h"

namespace {

// Runs real modal dialogs while a DialogDriver plays the user. A scripted test hands its steps to
// Expect and calls Start before DoModal, because DoModal does not return until the dialog has
// ended; Finish then answers an empty text when the script met no trouble. The flags of TestDialog
// choose where it throws, waits or opens a second dialog, and have to be set before DoModal.
// Results are read from members and captured variables afterwards, when the window itself is gone.
struct HandlerError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class TestDialog : public CDialog
{
public:
    explicit TestDialog(CWnd* parent = nullptr) : CDialog(IDD_TEST_DIALOG, parent) {}

    CString m_text = "initial";
    int m_check = 1;
    // Recorded during initialisation, because the owner can no longer be asked for once DoModal
    // has returned and the window is destroyed.
    HWND m_ownerAtInit = nullptr;
    bool m_throwAtInit = false;
    bool m_throwFromTimer = false;
    bool m_nestOnClick = false;
    HWND m_nestedOwner = nullptr;
    // How long initialising takes, as a dialog that opens a file before it shows.
    DWORD m_initMs = 0;

    void DoDataExchange(CDataExchange* pDX) override
    {
        // The same two lines serve both directions, and pDX decides which: the members fill the
        // controls when the dialog opens, and the controls are read back on OK. Cancelling skips
        // the second exchange.
        DDX_Text(pDX, IDC_TEST_EDIT, m_text);
        DDX_Check(pDX, IDC_TEST_CHECK, m_check);
    }

    BOOL OnInitDialog() override
    {
        // The base class comes first, so the controls are already filled when the rest runs or
        // throws.
        CDialog::OnInitDialog();
        m_ownerAtInit = ::GetWindow(m_hWnd, GW_OWNER);
        if (m_throwAtInit)
            throw HandlerError("thrown while initialising");
        // The timer fires after initialising has ended, so its exception comes out of a message
        // handled while the dialog is running, a different path from m_throwAtInit.
        if (m_throwFromTimer)
            SetTimer(1, 10);
        if (m_initMs)
            ::Sleep(m_initMs);
        return TRUE;
    }

protected:
    void OnThrowClicked()
    {
        if (!m_nestOnClick)
            throw HandlerError("thrown from a click");
        // This DoModal runs inside the outer dialog's click handler, so the outer dialog is still
        // open and active when the nested one looks for an owner.
        TestDialog nested; // no parent
        nested.DoModal();
        m_nestedOwner = nested.m_ownerAtInit;
    }
    void OnTimer(UINT_PTR) { throw HandlerError("thrown from a timer"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(IDC_TEST_THROW, OnThrowClicked)
    ON_WM_TIMER()
END_MESSAGE_MAP()

bool AnyDialogOfThisThread()
{
    // A function cannot be defined inside another one, but a local struct may hold a static member
    // that serves as the callback.
    struct Search
    {
        static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
        {
            char name[32] = "";
            ::GetClassNameA(hWnd, name, sizeof name);
            // "#32770" is the window class the system gives to dialogs.
            if (lstrcmpA(name, "#32770") == 0)
                *reinterpret_cast<bool*>(lParam) = true;
            return TRUE;
        }
    };
    // Visit only ever sets this to true and lets the enumeration go on, so one match among the
    // thread's windows is enough.
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), Search::Visit, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(Dialog, ShowsTheTemplateAndExchangesDataOnOk)
{
    TestDialog dialog;
    DialogDriver driver;
    std::string caption, shownText;
    bool shownCheck = false;
    driver.Expect([&](DriverWindow& w) {
        // The shown values are read before the script changes them, so they prove what the
        // exchange put into the controls.
        caption = w.Caption();
        shownText = w.Text(IDC_TEST_EDIT);
        shownCheck = w.Checked(IDC_TEST_CHECK);
        w.SetText(IDC_TEST_EDIT, "typed");
        w.SetCheck(IDC_TEST_CHECK, false);
        w.Click(IDOK);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("Framework Test", caption);
    EXPECT_EQ("initial", shownText);
    EXPECT_TRUE(shownCheck);
    EXPECT_STREQ("typed", dialog.m_text);
    EXPECT_EQ(0, dialog.m_check);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_FALSE(AnyDialogOfThisThread());
}

TEST(Dialog, CancelButtonEscapeAndCloseLeaveTheMembers)
{
    // Each way must end in IDCANCEL, and the typed text must not reach m_text.
    const std::vector<std::function<void(DriverWindow&)>> ways = {
        [](DriverWindow& w) { w.Click(IDCANCEL); },
        [](DriverWindow& w) { w.Key(VK_ESCAPE); },
        [](DriverWindow& w) { w.Close(); },
    };
    for (const auto& way : ways)
    {
        TestDialog dialog;
        DialogDriver driver;
        driver.Expect([&](DriverWindow& w) {
            w.SetText(IDC_TEST_EDIT, "typed");
            way(w);
        });
        driver.Start();
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ("", driver.Finish());
        EXPECT_STREQ("initial", dialog.m_text);
    }
}

TEST(Dialog, HandlerExceptionReachesDoModalAndTheNextDialogRuns)
{
    {
        TestDialog dialog;
        DialogDriver driver;
        driver.Expect([](DriverWindow& w) { w.PostClick(IDC_TEST_THROW); });
        driver.Start();
        try
        {
            dialog.DoModal();
            ADD_FAILURE() << "DoModal returned";
        }
        catch (const HandlerError& e)
        {
            EXPECT_STREQ("thrown from a click", e.what());
        }
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(nullptr, dialog.m_hWnd);
        EXPECT_FALSE(AnyDialogOfThisThread());
    }
    // A second dialog on the same thread shows that the exception left no state behind that would
    // stop or end the next one.
    TestDialog next;
    DialogDriver driver;
    driver.Expect([](DriverWindow& w) { w.Click(IDOK); });
    driver.Start();
    EXPECT_EQ(IDOK, next.DoModal());
    EXPECT_EQ("", driver.Finish());
}

TEST(Dialog, ExceptionsFromInitialisationAndTimersReachDoModal)
{
    TestDialog atInit;
    atInit.m_throwAtInit = true;
    // No driver is needed here: the dialog throws before a user could act, and the one below ends
    // by its own timer.
    EXPECT_THROW(atInit.DoModal(), HandlerError);
    EXPECT_FALSE(AnyDialogOfThisThread());

    TestDialog fromTimer;
    fromTimer.m_throwFromTimer = true;
    try
    {
        fromTimer.DoModal();
        ADD_FAILURE() << "DoModal returned";
    }
    catch (const HandlerError& e)
    {
        EXPECT_STREQ("thrown from a timer", e.what());
    }
    EXPECT_FALSE(AnyDialogOfThisThread());
}

TEST(Dialog, ParentlessDialogIsOwnedByTheMainWindowsLastActivePopup)
{
    CWnd main;
    ASSERT_TRUE(CWnd::RegisterFrameworkClass("KfwDialogTestMain"));
    ASSERT_TRUE(main.CreateEx(0, "KfwDialogTestMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr));
    // A dialog without a parent takes its owner from the application's main window, so this must
    // be set before DoModal.
    AfxGetApp()->m_pMainWnd = &main;

    TestDialog outer;
    outer.m_nestOnClick = true;
    DialogDriver driver;
    // The click is posted, as its handler stays inside the nested DoModal until the next step
    // cancels that dialog.
    driver.Expect([](DriverWindow& w) { w.PostClick(IDC_TEST_THROW); }, "Framework Test");
    driver.Expect([](DriverWindow& w) {
        // The owner is read while the nested dialog still exists. It is the outer dialog, which
        // the posted cancel command then closes, so that the outer DoModal returns IDCANCEL.
        HWND owner = ::GetWindow(w.Handle(), GW_OWNER);
        w.Click(IDCANCEL);
        ::PostMessageA(owner, WM_COMMAND, IDCANCEL, 0);
    });
    driver.Start();
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ(main.m_hWnd, outer.m_ownerAtInit);
    EXPECT_NE(nullptr, outer.m_nestedOwner);
    EXPECT_NE(main.m_hWnd, outer.m_nestedOwner); // the outer dialog, the popup that was active
    // A modal dialog disables its owner while it runs, so the main window must have been enabled
    // again.
    EXPECT_TRUE(main.IsWindowEnabled());

    // main is a local object, so the application must not keep a pointer to it after the test.
    AfxGetApp()->m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// A dialog built in memory: one OK button, no resource.
class MemoryTemplate
{
public:
    // Writes the words in the order the system reads a dialog template: header, menu, class,
    // title, then each control. The style has no DS_SETFONT, so no font entry follows the title.
    MemoryTemplate()
    {
        DLGTEMPLATE dialog = {};
        dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        // Must equal the number of control entries appended below.
        dialog.cdit = 1;
        dialog.cx = 100;
        dialog.cy = 40;
        Append(&dialog, sizeof dialog);
        AppendWord(0); // no menu
        AppendWord(0); // default class
        AppendText(L"From memory");
        // Each control entry must start on a four-byte boundary. The header takes 9 words, menu
        // and class 2, and the title 12 with its end mark; that makes 23, so one word is added.
        Align();
        DLGITEMTEMPLATE item = {};
        item.style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
        item.x = 25;
        item.y = 15;
        item.cx = 50;
        item.cy = 14;
        item.id = IDOK;
        Append(&item, sizeof item);
        // This mark says that a predefined class number follows instead of a class name.
        AppendWord(0xFFFF);
        AppendWord(0x0080); // button
        AppendText(L"Done");
        AppendWord(0); // no creation data
    }
    // Points into the vector, so it holds only as long as this object lives and nothing more is
    // appended.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void Append(const void* data, size_t bytes)
    {
        const WORD* words = static_cast<const WORD*>(data);
        // Copies whole words, so the size must be even; both template structures are 18 bytes, 9
        // words.
        m_words.insert(m_words.end(), words, words + bytes / 2);
    }
    void AppendWord(WORD word) { m_words.push_back(word); }
    void AppendText(const wchar_t* text)
    {
        // The test comes after the copy, so the closing zero is written too.
        do
            m_words.push_back(static_cast<WORD>(*text));
        while (*text++);
    }
    void Align()
    {
        // Two words make four bytes, so an even count is an aligned one.
        if (m_words.size() % 2)
            m_words.push_back(0);
    }
    std::vector<WORD> m_words;
};

TEST(Dialog, InMemoryTemplateRunsModally)
{
    MemoryTemplate memory;
    CDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(memory.Get()));
    DialogDriver driver;
    std::string caption, button;
    driver.Expect([&](DriverWindow& w) {
        caption = w.Caption();
        button = w.Text(IDOK);
        w.Click(IDOK);
    });
    driver.Start();
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("From memory", caption);
    EXPECT_EQ("Done", button);
}

// A dialog that shows only after the driver stopped waiting for it is cancelled, so the code path
// returns and the case fails with the reason instead of holding the test program until its limit.
TEST(Dialog, ADialogShownAfterTheDriversWaitIsCancelledAndNamed)
{
    TestDialog dialog;
    // Far longer than the 50 ms the driver waits below, so the dialog is certain to show too late.
    dialog.m_initMs = 2000;
    bool scripted = false;
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            scripted = true;
            w.Click(IDOK);
        },
        std::string(), 50);
    driver.Start();
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("no dialog \"\" appeared in 50 ms; it showed later and was cancelled; ", driver.Finish());
    EXPECT_FALSE(scripted);
    EXPECT_FALSE(AnyDialogOfThisThread());
}

TEST(Dialog, MissingTemplateAnswersMinusOne)
{
    CDialog dialog(4321);
    // The module has no template with this id. The answer -1 cannot be confused with a button's
    // id.
    EXPECT_EQ(-1, dialog.DoModal());
}

} // namespace
