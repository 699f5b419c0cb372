// The worklist pane in the real main frame on the real application object, models and toolkit:
// the list following the worklist, selection both ways, renaming, removal with its questions,
// the accelerators, double click, the thumbnail step with pictures read back at probe pixels, and
// the pane's layout.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AttendedBoxes.h"
#include "CArchive.h"
#include "CFile.h"
#include "CKeldraApp.h"
#include "CKeldraMainFrame.h"
#include "CKeldraProjectThumbnailView.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "FileDialogAnswer.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "KeldraShellResources.h"
#include "KeldraWorklistFile.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxMemMappedRGBBmp.h"
#include "KeldraWorklistMessageIds.h"
#include "KfwMessages.h"
#include "MessageWatch.h"
#include "ModelTestSupport.h"
#include "PatternClip.h"
#include "PlayerPanes.h"
#include "FoundationGuids.h"
#include "FrameFixture.h"
#include "Registration.h"
#include "ShellTestSupport.h"
#include "TempFolder.h"
#include "TestRecordings.h"
#include "VxFormatting.h"
#include "WaitUntil.h"
#include "WindowAnswerWatch.h"

namespace {

// Counts the worklist's selection broadcasts.
class SelectionCounter : public stingray::foundation::IObserver
{
public:
    bool QueryGuid(REFGUID guid, void** object) override
    {
        bool match = guid == stingray::foundation::IID_IObserver;
        if (object)
            *object = match ? this : nullptr;
        return match;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        if (message && message->GetTypeID() == WorklistSelectionChangedMessageId)
            ++count;
    }
    int count = 0;
};

// A small region of the screen, the recording's source.
const RECT kRegion = {0, 0, 64, 48};

// Records into the selected item's file through the command state, as Start does.
void StartRecordingSelectedItem(CKeldraApp& app)
{
    RefPtr<CKeldraAppSettingsModel> settings;
    app.GetSettingsModel(settings);
    settings->SetWaitBeforeCapture(FALSE);
    RefPtr<CKeldraAppState> state;
    app.GetCurrentState(state);
    ScriptedOverwrite overwrite(IKeldraOverwriteOptionsCoordinator::Overwrite);
    ScriptedInterleave interleave(IKeldraInterleaveOptionsCoordinator::Start);
    ScriptedRound round(IKeldraRoundSourceBoundsOptionsCoordinator::Round);
    state->StartCapture(overwrite, interleave, round);
}

// Records the first pop-up menu the thread opens and ends the menu at once.
class MenuRecorder
{
public:
    bool Opened() const { return m_opened; }
    // The command of the pop-up's first item; 0 when that item opens a submenu.
    UINT FirstItem() const { return m_firstItem; }

private:
    UINT m_firstItem = 0;
    bool m_opened = false;
    MessageWatch m_watch{MessageWatch::Sent, [this](const MSG& message) {
                             if (message.message != WM_INITMENUPOPUP || m_opened)
                                 return;
                             HMENU popup = reinterpret_cast<HMENU>(message.wParam);
                             m_opened = true;
                             m_firstItem = ::GetSubMenu(popup, 0) ? 0 : ::GetMenuItemID(popup, 0);
                             ::EndMenu();
                         }};
};

// The main frame as start-up leaves it, its worklist pane's list laid out.
class WorklistPaneTest : public FrameFixture
{
protected:
    // The video source as stored: the thumbnail cases record through a screen capture filter of
    // their own, which one attached to the frame's source model would keep from attaching.
    WorklistPaneTest() : FrameFixture(FrameShown::Shown, FrameSource::AsStored) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        // The frame's report after a recording runs modally; the pane's cases never want it.
        m_settings->SetShowCapturingReport(FALSE);
        m_frame->RecalcLayout();
        m_list = m_frame->GetWorklistPane().GetThumbnailView();
        ASSERT_NE(nullptr, m_list);
    }

    HWND List() const { return m_list->m_hWnd; }
    void WriteFile(const std::string& name, const char* text)
    {
        HANDLE file = ::CreateFileA(m_folder.File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        ::WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
        ::CloseHandle(file);
    }
    bool Exists(const std::string& path) const { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    int Count() const { return static_cast<int>(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }
    std::string ItemText(int index) const
    {
        char text[300] = "";
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(List(), LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The info tip as the list asks its parent for it (the parent hands it back to the list).
    std::string InfoTip(int index) const
    {
        char text[300] = "";
        NMLVGETINFOTIPA tip = {};
        tip.hdr.hwndFrom = List();
        tip.hdr.idFrom = ID_KELDRA_WORKLIST_LIST;
        tip.hdr.code = LVN_GETINFOTIPA;
        tip.pszText = text;
        tip.cchTextMax = sizeof text;
        tip.iItem = index;
        ::SendMessageA(::GetParent(List()), WM_NOTIFY, ID_KELDRA_WORKLIST_LIST, reinterpret_cast<LPARAM>(&tip));
        return text;
    }
    void SelectInList(int index, bool selected)
    {
        LVITEMA item = {};
        item.stateMask = LVIS_SELECTED;
        item.state = selected ? LVIS_SELECTED : 0;
        ::SendMessageA(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    bool ListSelected(int index) const
    {
        return (::SendMessageA(List(), LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED) !=
               0;
    }
    // A key press as the message loop hands it to the list's translation first.
    BOOL PressKey(UINT vk, bool control = false, bool shift = false, bool alt = false)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        ::SetKeyboardState(keys);
        MSG msg = {List(), static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, alt ? (1 << 29) : 0, 0, {0, 0}};
        BOOL translated = m_list->PreTranslateMessage(&msg);
        keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
        ::SetKeyboardState(keys);
        return translated;
    }
    // Starts the label edit of an item; the edit control, or null.
    HWND StartEdit(int index)
    {
        ::SetFocus(List());
        return reinterpret_cast<HWND>(::SendMessageA(List(), LVM_EDITLABELA, static_cast<WPARAM>(index), 0));
    }
    void EndEdit(HWND edit, const char* text, UINT key)
    {
        ::SetWindowTextA(edit, text);
        ::SendMessageA(edit, WM_KEYDOWN, key, 0);
        ::SendMessageA(edit, WM_CHAR, key, 0);
        WaitUntil([&] { return !::IsWindow(edit); }, 5000, true);
    }

    CKeldraProjectThumbnailView* m_list = nullptr;
};

TEST_F(WorklistPaneTest, TheListShowsTheWorklistsItemsNamesAndPaths)
{
    EXPECT_EQ(0, Count());
    m_worklist->AddFile(m_folder.Path().c_str(), "first.avi");
    m_worklist->AddFile(m_folder.Path().c_str(), "second.avi");
    ASSERT_EQ(2, Count());
    EXPECT_EQ("first.avi", ItemText(0));
    EXPECT_EQ("second.avi", ItemText(1));
    EXPECT_EQ(m_folder.File("second.avi"), InfoTip(1));
    EXPECT_EQ(LVS_EX_INFOTIP, ::SendMessageA(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_INFOTIP);

    m_worklist->RemoveAll();
    EXPECT_EQ(0, Count());
}

TEST_F(WorklistPaneTest, SelectionReachesTheModelOncePerChangeAndComesBackWithoutALoop)
{
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        m_worklist->AddFile(m_folder.Path().c_str(), name);
    SelectionCounter counter;
    const Registration counting = Observe(*m_worklist, &counter);

    SelectInList(1, true);
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ(1, m_worklist->GetSelectedCount());
    EXPECT_TRUE(m_worklist->GetItem(1)->IsSelected());
    SelectInList(2, true);
    EXPECT_EQ(2, counter.count);
    EXPECT_EQ(2, m_worklist->GetSelectedCount());

    // A selection the model makes shows in the list and is not written back.
    m_worklist->SelectOnly(0);
    const int afterModel = counter.count;
    m_list->UpdateSelectionFromModel();
    EXPECT_TRUE(ListSelected(0));
    EXPECT_FALSE(ListSelected(1));
    EXPECT_FALSE(ListSelected(2));
    EXPECT_EQ(afterModel, counter.count);
    EXPECT_TRUE(m_worklist->GetItem(0)->IsSelected());
}

TEST_F(WorklistPaneTest, RenamingThroughTheLabelEdit)
{
    m_worklist->AddFile(m_folder.Path().c_str(), "old.avi");
    m_worklist->AddFile(m_folder.Path().c_str(), "other.avi");

    HWND edit = StartEdit(0);
    ASSERT_NE(nullptr, edit);
    EXPECT_FALSE(m_list->AreAcceleratorsActive()) << "the edit takes the keys";
    EndEdit(edit, "new.avi", VK_RETURN);
    EXPECT_TRUE(m_list->AreAcceleratorsActive());
    EXPECT_EQ("new.avi,other.avi", ItemNames());
    EXPECT_EQ("new.avi", ItemText(0));

    // An empty text and a cancelled edit change nothing.
    edit = StartEdit(0);
    ASSERT_NE(nullptr, edit);
    EndEdit(edit, "", VK_RETURN);
    edit = StartEdit(0);
    ASSERT_NE(nullptr, edit);
    EndEdit(edit, "cancelled.avi", VK_ESCAPE);
    EXPECT_EQ("new.avi,other.avi", ItemNames());
    EXPECT_TRUE(m_list->AreAcceleratorsActive());

    // A name another item has: the model's text in an error box.
    AttendedBoxes attended;
    std::string shown;
    DialogDriver driver;
    ExpectMessageBox(driver, shown);
    edit = StartEdit(0);
    ASSERT_NE(nullptr, edit);
    driver.Start();
    EndEdit(edit, "other.avi", VK_RETURN);
    EXPECT_EQ("", driver.Finish());
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ("new.avi,other.avi", ItemNames());
}

TEST_F(WorklistPaneTest, RemovalAsksItsQuestionAndDeletesAsAnswered)
{
    const std::string stamp = std::to_string(::GetCurrentProcessId());
    const std::string recycled = "recycled_" + stamp + ".avi";
    const std::string gone = "gone_" + stamp + ".avi";
    m_worklist->AddFile(m_folder.Path().c_str(), "listed.avi");
    m_worklist->AddFile(m_folder.Path().c_str(), recycled.c_str());
    m_worklist->AddFile(m_folder.Path().c_str(), gone.c_str());
    WriteFile("listed.avi", "l");
    WriteFile(recycled, "r");
    WriteFile(gone, "g");

    const struct
    {
        UINT command;
        const char* item;
        const char* question;
        bool fileStays;
    } cases[] = {
        {ID_KELDRA_ITEM_REMOVE, "listed.avi", "Are you sure you want to remove selected item(s) from the worklist?",
         true},
        {ID_KELDRA_ITEM_REMOVE_TO_RECYCLE_BIN, recycled.c_str(),
         "Are you sure you want to remove selected item(s) from the worklist and disk?", false},
        {ID_KELDRA_ITEM_REMOVE_PERMANENTLY, gone.c_str(),
         "Are you sure you want to remove selected item(s) from the worklist and disk permanently?", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        int index = -1;
        ASSERT_FALSE(m_worklist->IsPathAbsent(m_folder.File(c.item).c_str(), index));
        m_worklist->SelectOnly(index);
        for (int answer : {IDNO, IDYES})
        {
            std::string asked;
            DialogDriver driver;
            ExpectMessageBox(driver, asked, answer);
            driver.Start();
            m_frame->SendMessage(WM_COMMAND, c.command);
            EXPECT_EQ("", driver.Finish());
            EXPECT_EQ(c.question, asked);
            int at = -1;
            const bool listed = !m_worklist->IsPathAbsent(m_folder.File(c.item).c_str(), at);
            EXPECT_EQ(answer == IDNO, listed);
            EXPECT_EQ(answer == IDNO || c.fileStays, Exists(m_folder.File(c.item)));
        }
    }
    EXPECT_EQ(0, Count());

    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (!dataHome || !*dataHome)
        GTEST_SKIP() << "XDG_DATA_HOME is not set: the trash is not ours to look into";
    std::string trash = std::string("Z:") + dataHome + "/Trash/files/";
    for (char& c : trash)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(Exists(trash + recycled)) << "sent to the recycle bin";
    EXPECT_FALSE(Exists(trash + gone)) << "deleted permanently";
    ::DeleteFileA((trash + recycled).c_str());
}

TEST_F(WorklistPaneTest, AcceleratorsRunTheListsCommands)
{
    for (const char* name : {"a.avi", "b.avi", "c.avi"})
        m_worklist->AddFile(m_folder.Path().c_str(), name);

    EXPECT_TRUE(PressKey('A', true));
    EXPECT_EQ(3, m_worklist->GetSelectedCount()) << "Ctrl+A selects every item";

    // Delete asks its question; No keeps everything.
    {
        std::string asked;
        DialogDriver driver;
        ExpectMessageBox(driver, asked, IDNO);
        driver.Start();
        EXPECT_TRUE(PressKey(VK_DELETE));
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("Are you sure you want to remove selected item(s) from the worklist?", asked);
        EXPECT_EQ(3, m_worklist->GetCount());
    }

    // F5 marks the thumbnails for making again.
    for (int i = 0; i < 3; ++i)
        m_worklist->GetItem(i)->SetThumbnailValid(TRUE);
    EXPECT_TRUE(PressKey(VK_F5));
    EXPECT_FALSE(m_worklist->GetItem(0)->IsThumbnailValid());

    // F2 on one selected item starts the label edit and takes the accelerators away.
    m_worklist->SelectOnly(1);
    m_list->UpdateSelectionFromModel();
    EXPECT_TRUE(PressKey(VK_F2));
    HWND edit = reinterpret_cast<HWND>(::SendMessageA(List(), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(nullptr, edit);
    EXPECT_FALSE(PressKey('A', true)) << "the edit has the keys";
    EndEdit(edit, "", VK_ESCAPE);
    EXPECT_TRUE(m_list->AreAcceleratorsActive());

    // Enter and Alt+Enter on an item whose file is not recorded yet: the error box says so.
    AttendedBoxes attended;
    for (bool alt : {false, true})
    {
        SCOPED_TRACE(alt ? "Alt+Enter" : "Enter");
        std::string shown;
        DialogDriver driver;
        ExpectMessageBox(driver, shown);
        driver.Start();
        EXPECT_TRUE(PressKey(VK_RETURN, false, false, alt));
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("File not found.", shown);
    }
}

TEST_F(WorklistPaneTest, DoubleClickOnAnItemWithoutItsFileShowsAnErrorAndGoesOn)
{
    m_worklist->AddFile(m_folder.Path().c_str(), "not_recorded.avi");
    m_worklist->SelectOnly(0);
    m_list->UpdateSelectionFromModel();
    RECT icon = {};
    icon.left = LVIR_ICON;
    ASSERT_TRUE(::SendMessageA(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon)));
    const LPARAM at = MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);

    AttendedBoxes attended;
    std::string shown;
    DialogDriver driver;
    ExpectMessageBox(driver, shown);
    driver.Start();
    ::SendMessageA(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("File not found.", shown);
    EXPECT_TRUE(::IsWindow(List()));
    EXPECT_EQ(1, Count());
}

TEST_F(WorklistPaneTest, TheContextMenuFollowsTheSelection)
{
    m_worklist->AddFile(m_folder.Path().c_str(), "a.avi");
    for (bool selected : {false, true})
    {
        SCOPED_TRACE(selected);
        SelectInList(0, selected);
        MenuRecorder recorder;
        // From the menu key: no mouse position.
        ::SendMessageA(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), MAKELPARAM(-1, -1));
        ASSERT_TRUE(recorder.Opened());
        // The view's pop-up starts with New Video Recording, the item's with its Play submenu.
        EXPECT_EQ(selected ? 0u : static_cast<UINT>(ID_KELDRA_NEW_RECORDING_ITEM), recorder.FirstItem());
    }
}

TEST_F(WorklistPaneTest, StartCapturingPostsStartToTheMainWindow)
{
    m_worklist->AddFile(m_folder.Path().c_str(), "a.avi");
    MSG pending = {};
    while (::PeekMessageA(&pending, m_frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    {
    }
    m_list->SendMessage(WM_COMMAND, ID_KELDRA_ITEM_START_CAPTURING);
    ASSERT_TRUE(::PeekMessageA(&pending, m_frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(ID_KELDRA_CAPTURE_START), pending.wParam);
}

TEST_F(WorklistPaneTest, SpeedupRunsItsDialogOnTheSelectedItemAndItsHelpShowsItsTopic)
{
    m_worklist->AddFile(m_folder.Path().c_str(), "a.avi");
    m_worklist->AddFile(m_folder.Path().c_str(), "b.avi");
    ASSERT_NO_FATAL_FAILURE(WriteFile("b.avi", "recorded"));
    m_worklist->SelectOnly(1);
    HelpRecorder help;
    for (UINT command : {ID_KELDRA_ITEM_SPEEDUP, ID_KELDRA_SPEEDUP_CAPTURING})
    {
        SCOPED_TRACE(command);
        std::string allocated;
        HelpRecorder::calls.clear();
        DialogDriver driver;
        driver.Expect(
            [&](DriverWindow& w) {
                // The figures show the selected item's file.
                allocated = w.Text(IDC_KELDRA_SPEEDUP_FILE_SIZE);
                w.Click(IDC_KELDRA_HELP);
                w.Close();
            },
            "Speedup Capturing");
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, command);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(std::string(FormatByteSize(8).GetString()), allocated);
        // Help is context help of the dialog's topic.
        const std::vector<std::pair<UINT, DWORD_PTR>> topics = {{CKeldraHtmlHelp::kHelpContext, 5598}};
        EXPECT_EQ(topics, HelpRecorder::calls);
    }
}

TEST_F(WorklistPaneTest, ContextHelpOnTheListShowsTheWorklistTopic)
{
    const LRESULT context = ::SendMessageA(List(), WM_HELPHITTEST, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(0x2E8F9, context);
    HelpRecorder help;
    m_app.WinHelpInternal(static_cast<DWORD_PTR>(context));
    const std::vector<std::pair<UINT, DWORD_PTR>> topics = {{CKeldraHtmlHelp::kHelpContext, 5680}};
    EXPECT_EQ(topics, HelpRecorder::calls);
}

TEST_F(WorklistPaneTest, ThePanesToolBarFollowsTheSelectionAtOnce)
{
    for (const char* name : {"a.avi", "b.avi"})
        m_worklist->AddFile(m_folder.Path().c_str(), name);
    const HWND bar = m_frame->GetWorklistPane().GetToolBar().m_hWnd;
    auto enabled = [&](UINT command) { return (::SendMessageA(bar, TB_GETSTATE, command, 0) & TBSTATE_ENABLED) != 0; };
    // No idle time passes between the changes: the selection's broadcast refreshes the bar.
    const struct
    {
        const char* name;
        bool first, second;
        bool one, any;
    } steps[] = {
        {"one", true, false, true, true},
        {"two", true, true, false, true},
        {"none again", false, false, false, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        SelectInList(0, step.first);
        SelectInList(1, step.second);
        for (UINT command : {ID_KELDRA_ITEM_PLAY, ID_KELDRA_ITEM_RENAME, ID_KELDRA_ITEM_INFORMATION})
            EXPECT_EQ(step.one, enabled(command)) << command;
        EXPECT_EQ(step.any, enabled(ID_KELDRA_ITEM_REMOVE));
    }
}

TEST_F(WorklistPaneTest, TheListRealisesItsPaletteOnRequestAndRepaintsForOtherWindowsPalettes)
{
    auto invalidated = [&] {
        RECT update = {};
        return ::GetUpdateRect(List(), &update, FALSE) != FALSE;
    };
    ::UpdateWindow(List());
    ASSERT_FALSE(invalidated());
    EXPECT_EQ(TRUE, ::SendMessageA(List(), WM_QUERYNEWPALETTE, 0, 0));
    EXPECT_TRUE(invalidated());
    ::UpdateWindow(List());
    ::SendMessageA(List(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(List()), 0);
    EXPECT_FALSE(invalidated()) << "its own palette change";
    ::SendMessageA(List(), WM_PALETTECHANGED, reinterpret_cast<WPARAM>(m_frame->m_hWnd), 0);
    EXPECT_TRUE(invalidated()) << "another window's palette change";
}

TEST_F(WorklistPaneTest, ThePaneStacksListSeparatorAndToolBar)
{
    for (SIZE size : {SIZE{800, 600}, SIZE{640, 420}, SIZE{900, 700}})
    {
        SCOPED_TRACE(size.cy);
        m_frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        m_frame->RecalcLayout();
        HWND pane = m_frame->GetWorklistPane().m_hWnd;
        auto place = [&](int id) {
            RECT rect = {};
            ::GetWindowRect(::GetDlgItem(pane, id), &rect);
            ::MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&rect), 2);
            return CRect(rect);
        };
        CRect inside;
        m_frame->GetWorklistPane().GetInsideRect(inside);
        const CRect list = place(ID_KELDRA_WORKLIST_LIST);
        const CRect separator = place(ID_KELDRA_WORKLIST_SEPARATOR);
        const CRect bar = place(ID_KELDRA_WORKLIST_PANE_TOOLS);
        CRect button;
        m_frame->GetWorklistPane().GetToolBar().GetItemRect(0, &button);
        EXPECT_EQ(inside.top, list.top);
        EXPECT_EQ(list.bottom, separator.top);
        EXPECT_EQ(::GetSystemMetrics(SM_CYEDGE), separator.Height());
        EXPECT_EQ(separator.bottom, bar.top);
        EXPECT_EQ(inside.bottom, bar.bottom);
        EXPECT_EQ(button.Height(), bar.Height());
        for (const CRect& r : {list, separator, bar})
        {
            EXPECT_EQ(inside.left, r.left);
            EXPECT_EQ(inside.right, r.right);
        }
    }
}

// Thumbnails from real recordings.
class WorklistThumbnailTest : public WorklistPaneTest
{
protected:
    void SetUp() override
    {
        WorklistPaneTest::SetUp();
        if (!s_recording.empty())
            return;
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        s_recording = std::string(temp) + "KeldraPaneRecording" + std::to_string(::GetCurrentProcessId()) + ".avi";
        Broadcast completed;
        // Taller than wide: the picture leaves room for the frame at its sides.
        const RECT region = {0, 0, 64, 128};
        ASSERT_NO_FATAL_FAILURE(RecordScreen(region, Widen(CString(s_recording.c_str())), 0.5, completed));
    }
    static void TearDownTestSuite()
    {
        if (!s_recording.empty())
            ::DeleteFileA(s_recording.c_str());
        s_recording.clear();
    }
    // Worklist items whose files are copies of the recording.
    void AddRecordedItems(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "rec" + std::to_string(i) + ".avi";
            ASSERT_TRUE(::CopyFileA(s_recording.c_str(), m_folder.File(name).c_str(), FALSE));
            m_worklist->AddFile(m_folder.Path().c_str(), name.c_str());
        }
        ::SendMessageA(List(), LVM_ENSUREVISIBLE, 0, FALSE);
        ::UpdateWindow(List());
    }
    int ValidCount() const
    {
        int valid = 0;
        for (int i = 0; i < m_worklist->GetCount(); ++i)
            valid += m_worklist->GetItem(i)->IsThumbnailValid() ? 1 : 0;
        return valid;
    }
    bool Visible(int index) const
    {
        RECT icon = {};
        icon.left = LVIR_ICON;
        RECT client = {};
        ::GetClientRect(List(), &client);
        RECT both = {};
        return ::SendMessageA(List(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon)) &&
               ::IntersectRect(&both, &icon, &client);
    }
    COLORREF PixelAt(int x, int y) const
    {
        HDC dc = ::GetDC(List());
        COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(List(), dc);
        return colour;
    }
    static int StepOf(COLORREF colour)
    {
        const BYTE bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
        return AnimationWindow::StepOfPixel(bgr);
    }

    static std::string s_recording;
};

std::string WorklistThumbnailTest::s_recording;

TEST_F(WorklistThumbnailTest, OneThumbnailPerTickForVisibleItemsOnly)
{
    ASSERT_NO_FATAL_FAILURE(AddRecordedItems(12));
    int visible = 0;
    for (int i = 0; i < m_worklist->GetCount(); ++i)
        visible += Visible(i) ? 1 : 0;
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 12) << "the pane must hide some items for this case";
    // The list's own timer may have made some already; each sent tick makes at most one.
    ::KillTimer(List(), CKeldraProjectThumbnailView::kThumbnailTimer);
    int made = ValidCount();
    while (made < visible)
    {
        ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
        ::UpdateWindow(List());
        const int now = ValidCount();
        ASSERT_EQ(made + 1, now) << "exactly one thumbnail per tick";
        made = now;
    }
    for (int extra = 0; extra < 3; ++extra)
        ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
    EXPECT_EQ(visible, ValidCount()) << "hidden items wait until they are seen";
    for (int i = 0; i < m_worklist->GetCount(); ++i)
        EXPECT_EQ(Visible(i), m_worklist->GetItem(i)->IsThumbnailValid() == TRUE) << i;
}

TEST_F(WorklistThumbnailTest, TheItemShowsItsPictureInAFrameFollowingSelectionAndFocus)
{
    ASSERT_NO_FATAL_FAILURE(AddRecordedItems(1));
    ::KillTimer(List(), CKeldraProjectThumbnailView::kThumbnailTimer);
    RECT iconRect = {};
    iconRect.left = LVIR_ICON;
    ASSERT_TRUE(::SendMessageA(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&iconRect)));
    const CRect icon(iconRect);
    ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
    ASSERT_TRUE(m_worklist->GetItem(0)->IsThumbnailValid());
    ::UpdateWindow(List());
    const CRect picture = m_list->PictureRect(0, icon);
    ASSERT_GT(picture.Height(), CKeldraProjectThumbnailView::kPlaceholderSize) << "the placeholder is gone";
    const int cx = (picture.left + picture.right) / 2;
    const int cy = (picture.top + picture.bottom) / 2;
    EXPECT_NE(-1, StepOf(PixelAt(cx, cy))) << "the recording's colour at the picture's centre";

    // The frame between the icon's border and the picture: a point of the inner rectangle
    // outside the picture.
    POINT probe = {icon.left + 1, icon.top + 1};
    if (::PtInRect(&picture, probe))
        probe = POINT{icon.right - 2, icon.bottom - 2};
    ASSERT_FALSE(::PtInRect(&picture, probe)) << "the picture fills the icon rectangle";
    const struct
    {
        bool selected;
        bool focused;
        int colour;
    } cases[] = {{false, false, COLOR_WINDOW}, {true, false, COLOR_INACTIVECAPTIONTEXT}, {true, true, COLOR_HIGHLIGHT}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.colour);
        ::SetFocus(c.focused ? List() : m_frame->m_hWnd);
        SelectInList(0, c.selected);
        ::InvalidateRect(List(), nullptr, TRUE);
        ::UpdateWindow(List());
        EXPECT_EQ(::GetSysColor(c.colour), PixelAt(probe.x, probe.y));
    }
}

TEST_F(WorklistThumbnailTest, NoThumbnailIsMadeWhileRecordingOrPaused)
{
    ASSERT_NO_FATAL_FAILURE(AddRecordedItems(1));
    ::KillTimer(List(), CKeldraProjectThumbnailView::kThumbnailTimer);
    m_worklist->AddFile(m_folder.Path().c_str(), "being_recorded.avi");
    RefPtr<CKeldraSourceModel> source;
    m_app.GetSourceModel(source);
    RecordScreenRegion(*source.Get(), kRegion);
    m_worklist->SelectOnly(1);
    StartRecordingSelectedItem(m_app);
    ASSERT_EQ(CKeldraSourceModel::Capturing, source->GetCaptureState());
    for (int state : {CKeldraSourceModel::Capturing, CKeldraSourceModel::Paused})
    {
        SCOPED_TRACE(state);
        if (state == CKeldraSourceModel::Paused)
        {
            source->PauseCapture();
            ASSERT_TRUE(WaitUntil([&] { return source->GetCaptureState() == state; }, 20000, true));
        }
        for (int tick = 0; tick < 3; ++tick)
            ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
        EXPECT_FALSE(m_worklist->GetItem(0)->IsThumbnailValid());
    }

    // While recording, a double click does not open the player (no dialog comes).
    m_worklist->SelectOnly(0);
    m_list->UpdateSelectionFromModel();
    RECT icon = {};
    icon.left = LVIR_ICON;
    ::SendMessageA(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
    ::SendMessageA(List(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2));

    source->StopCapture();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int state = source->GetCaptureState();
            return state != CKeldraSourceModel::Capturing && state != CKeldraSourceModel::Paused;
        },
        20000, true));
    ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
    EXPECT_TRUE(m_worklist->GetItem(0)->IsThumbnailValid()) << "made once the recording ended";
}

TEST_F(WorklistThumbnailTest, ARecordingStartedFromTheFrameGetsItsThumbnailAndPlaysOnDoubleClick)
{
    // A moving picture beside the frame is what the recording shows.
    const RECT area = {840, 40, 904, 104};
    AnimationWindow animation(area.left, area.top, area.right - area.left, area.bottom - area.top);
    RefPtr<CKeldraSourceModel> source;
    m_app.GetSourceModel(source);
    RecordScreenRegion(*source.Get(), area);
    RefPtr<CKeldraAppSettingsModel> settings;
    m_app.GetSettingsModel(settings);
    settings->SetWaitBeforeCapture(FALSE);
    settings->SetMinimizeOnCaptureStart(FALSE);
    BroadcastRecorder recorder;
    Registration recording = Observe(*source, &recorder);

    m_worklist->AddFile(m_folder.Path().c_str(), "fromframe.avi");
    m_worklist->SelectOnly(0);
    m_list->UpdateSelectionFromModel();
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_START);
    ASSERT_TRUE(WaitUntil([&] { return RecordedTime(source->GetCaptureControl().Get()) > 1.0; }, 30000, true))
        << "the frame's Start did not record";
    m_frame->SendMessage(WM_COMMAND, ID_KELDRA_CAPTURE_STOP);
    ASSERT_TRUE(recorder.WaitFor(CaptureCompletedMessageId, 30000)) << "no completion";
    recording.End();

    // The list's own timer makes the thumbnail once the recording has ended.
    ASSERT_TRUE(WaitUntil([&] { return m_worklist->GetItem(0)->IsThumbnailValid() != FALSE; }, 30000, true))
        << "no thumbnail for the recording";
    ::UpdateWindow(List());
    RECT iconRect = {};
    iconRect.left = LVIR_ICON;
    ASSERT_TRUE(::SendMessageA(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&iconRect)));
    const CRect picture = m_list->PictureRect(0, CRect(iconRect));
    ASSERT_GT(picture.Height(), CKeldraProjectThumbnailView::kPlaceholderSize) << "the placeholder is still shown";
    EXPECT_NE(-1, StepOf(PixelAt((picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2)))
        << "the recording's colour at the picture's centre";

    // A double click on the item plays it.
    bool playing = false;
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        playing = WaitUntil([&] { return PlayerStateText(w.Handle()) == "Playing"; }, 20000);
        w.Close();
    });
    driver.Start();
    ::SendMessageA(List(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                   MAKELPARAM((iconRect.left + iconRect.right) / 2, (iconRect.top + iconRect.bottom) / 2));
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(playing) << "the player did not play the recording";
}

// A worklist whose files were moved out of a full folder, imported as the command line imports
// one: the window keeps answering while the list is read and its pictures are looked for (each
// missing name was looked up on disk, and under Wine each look scanned the folder: seconds for
// these items, minutes for a hundred thousand), every item is listed, a file whose picture is in
// the cache shows it at once, another file gets its picture when it is seen, and a missing one
// shows none.
TEST_F(WorklistThumbnailTest, AWorklistOfMissingFilesInAFullFolderListsWhileTheWindowAnswers)
{
    const int kOtherFiles = 2000;
    const int kMissing = 20000;
    const double kLongestAnswerSeconds = 2.0;
    TempFolder full(m_folder.Path(), "full");
    for (int i = 0; i < kOtherFiles; ++i)
    {
        HANDLE file = ::CreateFileA(full.File("other" + std::to_string(i) + ".dat").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        ::CloseHandle(file);
    }
    // One recording whose picture the cache holds, written as the program writes it at exit and
    // opened as at start-up; one recording of no picture yet.
    ASSERT_TRUE(::CopyFileA(s_recording.c_str(), full.File("cached.avi").c_str(), FALSE));
    ASSERT_TRUE(::CopyFileA(s_recording.c_str(), full.File("uncached.avi").c_str(), FALSE));
    m_worklist->AddFile(full.Path().c_str(), "cached.avi");
    m_worklist->UpdateThumbnail(0);
    const auto pixelsOf = [&](int index) {
        const RefPtr<CVxMemMappedRGBBmp> bitmap = m_worklist->GetItem(index)->GetThumbnail();
        return std::vector<BYTE>(bitmap->GetPixels(), bitmap->GetPixels() + bitmap->GetByteCount());
    };
    const std::vector<BYTE> cachedPixels = pixelsOf(0);
    ASSERT_FALSE(cachedPixels.empty());
    m_worklist->SaveThumbnailsCache(m_folder.Path().c_str());
    m_worklist->SetThumbnailsCacheFolder(m_folder.Path().c_str());

    std::vector<std::string> names = {"cached.avi", "uncached.avi"};
    for (int i = 0; i < kMissing; ++i)
        names.push_back("missing" + std::to_string(i) + ".avi");
    const CString path = PathOf("moved.mcw");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, static_cast<int>(names.size()));
        for (const std::string& name : names)
            KeldraStoreWorklistEntry(ar, full.Path().c_str(), name.c_str());
        ar.Close();
    }

    // The pictures the import itself finds, apart from those the list's timer makes later.
    ::KillTimer(List(), CKeldraProjectThumbnailView::kThumbnailTimer);
    WindowAnswerWatch watch(m_frame->m_hWnd);
    ASSERT_TRUE(watch.WaitForAnAnswer(30000));
    const int answersBefore = watch.Answers();
    ASSERT_NO_THROW(State().ImportWorklist(path));
    // Answered while the import ran, not only once it had ended (a window busy with the whole
    // import answers at most the one message in flight when it began).
    EXPECT_GE(watch.Answers() - answersBefore, 3) << "the window answered nothing while the import ran";
    const double longest = watch.Stop();
    EXPECT_LT(longest, kLongestAnswerSeconds) << "the window kept a message waiting";

    ASSERT_EQ(static_cast<int>(names.size()), Count());
    for (int i : {0, 1, 2, kMissing / 2, kMissing + 1})
        EXPECT_EQ(names[static_cast<size_t>(i)], ItemText(i)) << i;
    EXPECT_TRUE(m_worklist->GetItem(0)->IsThumbnailValid()) << "the cached picture";
    EXPECT_EQ(cachedPixels, pixelsOf(0));
    for (int i = 1; i < m_worklist->GetCount(); ++i)
        ASSERT_FALSE(m_worklist->GetItem(i)->IsThumbnailValid()) << i;

    // The items in sight get theirs, one a tick: the recordings at the top, then missing ones
    // further down.
    const auto checkItemsInSight = [&](int first) {
        ::SendMessageA(List(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(first), FALSE);
        ASSERT_TRUE(Visible(first));
        // The items in sight follow one another in the list.
        int low = first;
        while (low > 0 && Visible(low - 1))
            --low;
        int high = first;
        while (high + 1 < Count() && Visible(high + 1))
            ++high;
        for (int tick = low; tick <= high; ++tick)
            ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
        ::UpdateWindow(List());
        for (int i = low; i <= high; ++i)
        {
            SCOPED_TRACE(ItemText(i));
            ASSERT_TRUE(m_worklist->GetItem(i)->IsThumbnailValid());
            RECT icon = {};
            icon.left = LVIR_ICON;
            ASSERT_TRUE(
                ::SendMessageA(List(), LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&icon)));
            const CRect picture = m_list->PictureRect(i, CRect(icon));
            const int step = StepOf(PixelAt((picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2));
            EXPECT_EQ(i >= 2, m_worklist->GetItem(i)->GetThumbnail()->IsEmpty());
            EXPECT_EQ(i >= 2, step == -1) << "the recording's colour at the picture's centre";
        }
    };
    checkItemsInSight(0);
    checkItemsInSight(kMissing / 2);
}

// Add Existing Video(s) of many recordings and a worklist file chosen together in the file dialog:
// the list is rebuilt once for the whole add (it was rebuilt, arranging every item, once per file)
// and lists every item in the order chosen, each at a place of its own, the items in sight with
// their pictures.
TEST_F(WorklistThumbnailTest, AddingManyFilesAtOnceRebuildsTheListOnceAndListsEveryItem)
{
    const int kRecordings = 40;
    const int kListed = 20;
    std::vector<std::string> expected;
    std::string typed;
    for (int i = 0; i < kRecordings; ++i)
    {
        const std::string name = "added" + std::to_string(i) + ".avi";
        ASSERT_TRUE(::CopyFileA(s_recording.c_str(), m_folder.File(name).c_str(), FALSE));
        typed += "\"" + name + "\" ";
        expected.push_back(name);
    }
    {
        // A worklist file of items without files of their own.
        CFile file(m_folder.File("more.mcw").c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, kListed);
        for (int i = 0; i < kListed; ++i)
        {
            const std::string name = "listed" + std::to_string(i) + ".avi";
            KeldraStoreWorklistEntry(ar, m_folder.Path().c_str(), name.c_str());
            expected.push_back(name);
        }
        ar.Close();
    }
    typed += "\"more.mcw\"";
    m_settings->GetDocumentsFolder() = m_folder.Path().c_str();

    int rebuilds = 0;
    BroadcastRecorder notices;
    Registration noticing = Observe(*m_worklist, &notices);
    {
        MessageWatch watch(MessageWatch::Sent, [&](const MSG& message) {
            if (message.hwnd == List() && message.message == LVM_DELETEALLITEMS)
                ++rebuilds;
        });
        ASSERT_TRUE(watch.Hooked());
        DialogDriver adding;
        adding.Expect(TypeFileName(typed.c_str()));
        adding.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_ADD_EXISTING_VIDEOS);
        ASSERT_EQ("", adding.Finish());
    }
    noticing.End();
    EXPECT_EQ(1u, notices.Count(WorklistChangedMessageId));
    EXPECT_EQ(1, rebuilds);

    ASSERT_EQ(static_cast<int>(expected.size()), Count());
    std::vector<RECT> bounds;
    for (int i = 0; i < Count(); ++i)
    {
        EXPECT_EQ(expected[static_cast<size_t>(i)], ItemText(i)) << i;
        RECT rect = {};
        rect.left = LVIR_BOUNDS;
        ::SendMessageA(List(), LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        for (size_t j = 0; j < bounds.size(); ++j)
        {
            RECT overlap = {};
            EXPECT_FALSE(::IntersectRect(&overlap, &rect, &bounds[j])) << i << " drawn over " << j;
        }
        bounds.push_back(rect);
    }
    // The list's own timer makes the pictures of the recordings in sight.
    EXPECT_TRUE(Visible(Count() - 1)) << "the last item is made visible";
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (int i = 0; i < kRecordings; ++i)
            {
                if (Visible(i) && !m_worklist->GetItem(i)->IsThumbnailValid())
                    return false;
            }
            return true;
        },
        30000, true))
        << "a recording in sight has no picture";
}

// Runs its work on every change notice of the worklist it observes.
class ChangeHook : public stingray::foundation::IObserver
{
public:
    explicit ChangeHook(std::function<void()> work) : m_work(std::move(work)) {}
    bool QueryGuid(REFGUID guid, void** object) override
    {
        const bool match = guid == stingray::foundation::IID_IObserver;
        if (object != nullptr)
            *object = match ? static_cast<stingray::foundation::IObserver*>(this) : nullptr;
        return match;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message) override
    {
        if (message->GetTypeID() == WorklistChangedMessageId)
            m_work();
    }

private:
    std::function<void()> m_work;
};

const int kLargeImportItems = 20000;

// A worklist file of many items in a folder that is not there; the item at `blank`, when not -1,
// has no name, and the file is cut to `keptPercent` of its bytes.
void WriteLargeWorklist(const CString& path, int blank, int keptPercent)
{
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, kLargeImportItems);
        for (int i = 0; i < kLargeImportItems; ++i)
            KeldraStoreWorklistEntry(ar, "C:\\Moved away",
                                     i == blank ? CString() : CString(("take" + std::to_string(i) + ".avi").c_str()));
        ar.Close();
    }
    if (keptPercent >= 100)
        return;
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const DWORD size = ::GetFileSize(file, nullptr);
    ::SetFilePointer(file, static_cast<LONG>(size / 100 * static_cast<DWORD>(keptPercent)), nullptr, FILE_BEGIN);
    ::SetEndOfFile(file);
    ::CloseHandle(file);
}

// A large damaged worklist imported through the File menu, read in slices between which the window
// answers, fails as a whole file does: a bad item late in it gives the worklist's error box and an
// empty list; a file cut short gives the command's error box and leaves the list as it was.
TEST_F(WorklistPaneTest, ALargeDamagedWorklistImportedFromTheMenuFailsAsAWholeFile)
{
    struct Case
    {
        const char* what;
        int blank;
        int keptPercent;
        const char* box;
        int itemsAfter;
    };
    const Case cases[] = {
        {"a blank name late in the file", kLargeImportItems * 3 / 4, 100, "Error occurred while loading the worklist.",
         0},
        {"cut short late in the file", -1, 80, "Failed to load worklist", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_worklist->RemoveAll();
        m_worklist->AddFile(m_folder.Path().c_str(), "kept.avi");
        const CString path = PathOf("damaged.mcw");
        ASSERT_NO_FATAL_FAILURE(WriteLargeWorklist(path, c.blank, c.keptPercent));

        AttendedBoxes attended;
        std::string box;
        DialogDriver driver;
        driver.Expect(TypeFileName(path));
        driver.Expect([&](DriverWindow& w) {
            box = w.Text(0xFFFF);
            w.Click(IDOK);
        });
        driver.Start();
        m_frame->SendMessage(WM_COMMAND, ID_KELDRA_IMPORT_WORKLIST);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.box, box);
        EXPECT_EQ(c.itemsAfter, m_worklist->GetCount());
        EXPECT_EQ(c.itemsAfter, Count());
        if (c.itemsAfter == 1)
        {
            EXPECT_EQ("kept.avi", ItemText(0));
        }
    }
}

// The frame closed from another thread while a large import answers its windows is not torn down
// under the import: the import ends with every item listed, and the close comes after it.
TEST_F(WorklistPaneTest, ACloseWhileALargeImportRunsComesAfterIt)
{
    const CString path = PathOf("large.mcw");
    ASSERT_NO_FATAL_FAILURE(WriteLargeWorklist(path, -1, 100));
    const HWND frame = m_frame->m_hWnd;
    // Once the read items are listed, another thread sends the close, and the import goes on to
    // look for the items' pictures only when the close waits to be answered.
    std::thread closer;
    std::atomic<bool> answered{false};
    ChangeHook hook([&] {
        if (closer.joinable())
            return;
        closer = std::thread([&] {
            DWORD_PTR result = 0;
            ::SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 60000, &result);
            answered = true;
        });
        for (int i = 0; i < 10000 && !(::GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE); ++i)
            ::Sleep(1);
    });
    Registration hooked = Observe(*m_worklist, &hook);
    EXPECT_NO_THROW(State().ImportWorklist(path));
    hooked.End();
    ASSERT_TRUE(closer.joinable()) << "the list did not change";
    const bool answeredDuringImport = answered;
    EXPECT_TRUE(answeredDuringImport) << "the close waited for the whole import";
    EXPECT_TRUE(::IsWindow(frame));
    EXPECT_EQ(kLargeImportItems, m_worklist->GetCount());
    EXPECT_EQ(kLargeImportItems, Count());
    // The close waits in the queue; taken from it here, so the fixture ends its frame itself.
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close was lost";
    closer.join();
}

// Whether a shown colour is the pattern's, each channel within a little of it.
bool NearColour(COLORREF shown, DWORD rgb)
{
    const int channels[3][2] = {{GetRValue(shown), static_cast<int>((rgb >> 16) & 0xFF)},
                                {GetGValue(shown), static_cast<int>((rgb >> 8) & 0xFF)},
                                {GetBValue(shown), static_cast<int>(rgb & 0xFF)}};
    for (const auto& channel : channels)
        if (std::abs(channel[0] - channel[1]) > 24)
            return false;
    return true;
}

// A video of 8-bit pictures that index a colour table gets its thumbnail as a 24-bit video does:
// the list shows the picture's four quadrants in their colours, in place of the placeholder.
TEST_F(WorklistPaneTest, AVideoOfEightBitPicturesGetsItsThumbnailInItsColours)
{
    ::KillTimer(List(), CKeldraProjectThumbnailView::kThumbnailTimer);
    const struct
    {
        const char* file;
        PatternCoding coding;
    } cases[] = {{"rgb24.avi", PatternCoding::Rgb24}, {"rgb8.avi", PatternCoding::Rgb8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WritePatternClip(Widen(CString(m_folder.File(c.file).c_str())), c.coding, {320, 240}, 2, 0.5));
        m_worklist->RemoveAll();
        m_worklist->AddFile(m_folder.Path().c_str(), c.file);
        ::SendMessageA(List(), WM_TIMER, CKeldraProjectThumbnailView::kThumbnailTimer, 0);
        ASSERT_TRUE(m_worklist->GetItem(0)->IsThumbnailValid());
        ::UpdateWindow(List());
        RECT iconRect = {};
        iconRect.left = LVIR_ICON;
        ASSERT_TRUE(::SendMessageA(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&iconRect)));
        const CRect picture = m_list->PictureRect(0, CRect(iconRect));
        ASSERT_GT(picture.Height(), CKeldraProjectThumbnailView::kPlaceholderSize) << "the placeholder is still shown";
        HDC dc = ::GetDC(List());
        for (int quadrant = 0; quadrant < 4; ++quadrant)
        {
            const int x = picture.left + picture.Width() * (quadrant % 2 == 0 ? 1 : 3) / 4;
            const int y = picture.top + picture.Height() * (quadrant < 2 ? 1 : 3) / 4;
            const COLORREF shown = ::GetPixel(dc, x, y);
            EXPECT_TRUE(NearColour(shown, kPatternColours[quadrant]))
                << "quadrant " << quadrant << " shows " << std::hex << shown;
        }
        ::ReleaseDC(List(), dc);
    }
}

} // namespace
