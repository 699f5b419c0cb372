// The disc side of the play control: which names are discs; a disc played through the navigator
// (a stand-in registered under the platform navigator's class id, since the platform's own opens
// no folder here) in the control's real graph, the disc object's answers over it, operation by
// operation, and the navigator's events reaching the caller's window as disc events; and the
// lifetime of the event records posted with kind 4 to a window that handles its messages late:
// valid until the window has handled each one, freed then; freed at detach or release, with
// the messages still queued dropped unread; the same through the play control, whose notification
// target the disc events share.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CDvdEventPoster.h"
#include "ComApartment.h"
#include "CPlayControl.h"
#include "ComPtr.h"
#include "DiscSource.h"
#include "StandInNavigator.h"
#include "TempFolder.h"
#include "VexoraValues.h"
#include "WaitUntil.h"

namespace {

// A folder tree in a temporary folder, removed with it: a disc (VIDEO_TS\VIDEO_TS.IFO), a folder without one and
// a plain file.
class DiscTree
{
public:
    DiscTree()
    {
        discFolder = root + L"\\VIDEO_TS";
        index = discFolder + L"\\VIDEO_TS.IFO";
        plainFolder = root + L"\\other";
        file = root + L"\\clip.avi";
        CreateDirectoryW(discFolder.c_str(), NULL);
        CreateDirectoryW(plainFolder.c_str(), NULL);
        for (const std::wstring& path : {index, file})
        {
            HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            EXPECT_NE(handle, INVALID_HANDLE_VALUE);
            CloseHandle(handle);
        }
    }
    TempFolder folder{"vexora_disc"};
    std::wstring root = folder.WidePath();
    std::wstring discFolder;
    std::wstring index;
    std::wstring plainFolder;
    std::wstring file;
};

std::string NarrowPath(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A window on a thread of its own that handles nothing until it is let go: the posted events
// wait in its queue. Its procedure reads each event's record when it handles the message.
class LateWindow
{
public:
    LateWindow() : m_go(CreateEventW(NULL, TRUE, FALSE, NULL)), m_ready(CreateEventW(NULL, TRUE, FALSE, NULL))
    {
        m_thread = std::thread([this] { Run(); });
        WaitForSingleObject(m_ready, 10000);
    }
    ~LateWindow()
    {
        LetGo();
        PostMessageW(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
        CloseHandle(m_go);
        CloseHandle(m_ready);
    }
    LateWindow(const LateWindow&) = delete;
    LateWindow& operator=(const LateWindow&) = delete;

    HWND Window() const { return m_window; }
    void LetGo() { SetEvent(m_go); }
    // Whether the window's own procedure is the one its messages reach (no hook in front).
    bool Unhooked() const { return GetWindowLongPtrW(m_window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(Proc); }
    std::vector<DvdEventRecord> Received()
    {
        CAutoLock lock(&m_cs);
        return m_received;
    }

    static const UINT kMessage = WM_APP + 17;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        LateWindow* pThis = reinterpret_cast<LateWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (uMsg == kMessage && wParam == CDvdEventPoster::kKind && pThis != NULL)
        {
            CAutoLock lock(&pThis->m_cs);
            pThis->m_received.push_back(*reinterpret_cast<const DvdEventRecord*>(lParam));
            return 0;
        }
        if (uMsg == WM_CLOSE)
        {
            DestroyWindow(hwnd);
            return 0;
        }
        if (uMsg == WM_DESTROY)
        {
            PostQuitMessage(0);
        }
        return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    }

    void Run()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"VexoraLateWindow";
        RegisterClassW(&wc);
        m_window = CreateWindowW(wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetEvent(m_ready);
        WaitForSingleObject(m_go, INFINITE);
        MSG msg;
        while (GetMessageW(&msg, NULL, 0, 0) > 0)
        {
            DispatchMessageW(&msg);
        }
    }

    HANDLE m_go;
    HANDLE m_ready;
    HWND m_window = NULL;
    std::thread m_thread;
    CCritSec m_cs;
    std::vector<DvdEventRecord> m_received;
};

// A play control made in the test program, so that its disc event hook can be reached.
class PlayControlHolder
{
public:
    explicit PlayControlHolder(bool legacy = false)
    {
        HRESULT hr = S_OK;
        CUnknown* pUnknown =
            legacy ? CPlayControl::CreateLegacyInstance(NULL, &hr) : CPlayControl::CreateInstance(NULL, &hr);
        EXPECT_HRESULT_SUCCEEDED(hr);
        if (pUnknown != NULL)
        {
            pUnknown->NonDelegatingAddRef();
            m_pControl = static_cast<CPlayControl*>(pUnknown);
        }
    }
    ~PlayControlHolder() { Release(); }
    PlayControlHolder(const PlayControlHolder&) = delete;
    PlayControlHolder& operator=(const PlayControlHolder&) = delete;

    CPlayControl* operator->() const { return m_pControl; }
    explicit operator bool() const { return m_pControl != NULL; }
    void Release()
    {
        if (m_pControl != NULL)
        {
            m_pControl->NonDelegatingRelease();
            m_pControl = NULL;
        }
    }

private:
    CPlayControl* m_pControl = NULL;
};

// A message-only window on the test's thread that keeps the disc events it is posted; the test
// pumps its messages while it waits.
class DiscEventWindow
{
public:
    DiscEventWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"VexoraDiscEventWindow";
        RegisterClassW(&wc);
        m_window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~DiscEventWindow() { DestroyWindow(m_window); }
    DiscEventWindow(const DiscEventWindow&) = delete;
    DiscEventWindow& operator=(const DiscEventWindow&) = delete;

    long Handle() const { return static_cast<long>(reinterpret_cast<LONG_PTR>(m_window)); }
    std::vector<std::pair<long, LONG_PTR>> events;
    static const UINT kMessage = WM_APP + 18;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        DiscEventWindow* pThis = reinterpret_cast<DiscEventWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (uMsg == kMessage && wParam == CDvdEventPoster::kKind && pThis != NULL)
        {
            const DvdEventRecord& record = *reinterpret_cast<const DvdEventRecord*>(lParam);
            pThis->events.emplace_back(record.code, record.parameter);
            return 0;
        }
        return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    }

    HWND m_window = NULL;
};

// A play control (the full one, or the older class) with the disc open, as far as it opens.
class DiscPlayback : public ::testing::Test
{
protected:
    ComApartment com{COINIT_APARTMENTTHREADED};
    StandInNavigator navigator;
    DiscTree tree;

    void SetUp() override
    {
        ASSERT_TRUE(navigator.Registered());
        ASSERT_HRESULT_SUCCEEDED(navigator.Script(0, DVD_DOMAIN_Title));
        navigator.TakeCalls();
    }
    static HRESULT Open(PlayControlHolder& control, const std::wstring& name)
    {
        BSTR source = SysAllocString(name.c_str());
        const HRESULT hr = control->put_Source(source);
        SysFreeString(source);
        return hr;
    }
};

const std::vector<std::string> kNoCalls;

} // namespace

TEST_F(DiscPlayback, ADiscPlaysThroughTheNavigatorAndItsObjectGoesWithIt)
{
    PlayControlHolder control;
    ASSERT_TRUE(control);
    ComPtr<IVexoraDvd> none;
    EXPECT_EQ(control->get_Dvd(none.Receive()), E_NOINTERFACE);

    // Each name of the disc: its index file, its folder, the folder holding it.
    for (const std::wstring& name : {tree.index, tree.discFolder, tree.root})
    {
        ASSERT_EQ(Open(control, name), S_OK) << NarrowPath(name);
        EXPECT_EQ(navigator.TakeCalls(), std::vector<std::string>{"SetDVDDirectory"}) << NarrowPath(name);
        long rendered = 0;
        EXPECT_EQ(control->get_RenderedStreams(&rendered), S_OK);
        EXPECT_EQ(rendered, VexoraPlayVideoStream) << "the navigator's picture is rendered";
        long state = -1;
        EXPECT_EQ(control->get_State(&state), S_OK);
        EXPECT_EQ(state, 1);
        ComPtr<IVexoraDvd> dvd;
        ASSERT_EQ(control->get_Dvd(dvd.Receive()), S_OK) << NarrowPath(name);
        ASSERT_TRUE(dvd);
        long domain = 0;
        EXPECT_EQ(dvd->get_Domain(&domain), S_OK);
        EXPECT_EQ(domain, DVD_DOMAIN_Title);
    }
    EXPECT_EQ(control->Run(), S_OK);
    long state = -1;
    EXPECT_EQ(control->get_State(&state), S_OK);
    EXPECT_EQ(state, 3);

    // A disc object kept after its disc was closed answers no more; the control has none then.
    ComPtr<IVexoraDvd> kept;
    ASSERT_EQ(control->get_Dvd(kept.Receive()), S_OK);
    EXPECT_EQ(control->Reset(), S_OK);
    EXPECT_EQ(control->get_Dvd(none.Receive()), E_NOINTERFACE);
    EXPECT_FALSE(none);
    long value = -1;
    EXPECT_EQ(kept->get_ProhibitedOperations(&value), VFW_E_WRONG_STATE);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(kept->get_Domain(&value), VFW_E_WRONG_STATE);
    EXPECT_EQ(kept->ShowMenu(3), VFW_E_WRONG_STATE);
    EXPECT_EQ(kept->NextChapter(), VFW_E_WRONG_STATE);
    EXPECT_EQ(kept->ChangeRegion(0), VFW_E_WRONG_STATE);
    EXPECT_EQ(navigator.TakeCalls(), kNoCalls);
}

// On the disc drive the region goes to the system's region dialog; where the system has none (no
// storage property library, as under Wine and beside this program) the change fails as the load
// did, and the navigator is not asked.
TEST_F(DiscPlayback, ARegionChangeOnTheDiscDriveFailsWhereTheSystemHasNoRegionDialog)
{
    ASSERT_EQ(static_cast<UINT>(DRIVE_CDROM), GetDriveTypeA("R:\\")) << "the session's disc drive R: is missing";
    TempDiscFolder driveDisc("R:");
    PlayControlHolder control;
    ASSERT_TRUE(control);
    ASSERT_EQ(Open(control, driveDisc.root), S_OK);
    ASSERT_HRESULT_SUCCEEDED(navigator.Script(0, DVD_DOMAIN_Stop));
    navigator.TakeCalls();
    ComPtr<IVexoraDvd> dvd;
    ASSERT_EQ(control->get_Dvd(dvd.Receive()), S_OK);
    const long owner = static_cast<long>(reinterpret_cast<LONG_PTR>(GetDesktopWindow()));
    EXPECT_EQ(dvd->ChangeRegion(owner), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(navigator.TakeCalls(), kNoCalls);
}

TEST_F(DiscPlayback, TheOlderControlOpensNoDisc)
{
    PlayControlHolder control(true);
    ASSERT_TRUE(control);
    EXPECT_TRUE(FAILED(Open(control, tree.root)));
    EXPECT_EQ(navigator.TakeCalls(), kNoCalls);
    ComPtr<IVexoraDvd> dvd;
    EXPECT_EQ(control->get_Dvd(dvd.Receive()), E_NOINTERFACE);
}

TEST_F(DiscPlayback, TheDiscObjectRefusesWhatTheDiscForbidsAndPassesTheRestToTheNavigator)
{
    PlayControlHolder control;
    ASSERT_TRUE(control);
    ASSERT_EQ(Open(control, tree.root), S_OK);
    navigator.TakeCalls();
    ComPtr<IVexoraDvd> dvd;
    ASSERT_EQ(control->get_Dvd(dvd.Receive()), S_OK);
    const long owner = static_cast<long>(reinterpret_cast<LONG_PTR>(GetDesktopWindow()));

    const HRESULT inhibited = static_cast<HRESULT>(0x80040276);
    const HRESULT wrongDomain = static_cast<HRESULT>(0x80040277);
    const struct
    {
        const char* what;
        ULONG prohibited;
        long domain;
        std::function<HRESULT(IVexoraDvd*)> call;
        HRESULT expected;
        std::vector<std::string> calls; // what reached the navigator
    } cases[] = {
        {"root menu", 0, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->ShowMenu(3); }, S_OK, {"ShowMenu 3"}},
        {"title menu", 0, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->ShowMenu(2); }, S_OK, {"ShowMenu 2"}},
        {"root menu forbidden", 0x800, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->ShowMenu(3); }, inhibited, {}},
        {"title menu forbidden", 0x400, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->ShowMenu(2); }, inhibited, {}},
        {"no such menu", 0, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->ShowMenu(4); }, E_INVALIDARG, {}},
        {"resume in a menu",
         0,
         DVD_DOMAIN_VideoManagerMenu,
         [](IVexoraDvd* d) { return d->Resume(); },
         S_OK,
         {"Resume"}},
        {"resume in a title", 0, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->Resume(); }, wrongDomain, {}},
        {"resume forbidden",
         0x10000,
         DVD_DOMAIN_VideoTitleSetMenu,
         [](IVexoraDvd* d) { return d->Resume(); },
         inhibited,
         {}},
        {"back in a menu",
         0,
         DVD_DOMAIN_VideoTitleSetMenu,
         [](IVexoraDvd* d) { return d->Back(); },
         S_OK,
         {"ReturnFromSubmenu"}},
        {"back in a title", 0, DVD_DOMAIN_Title, [](IVexoraDvd* d) { return d->Back(); }, wrongDomain, {}},
        {"back forbidden", 0x10, DVD_DOMAIN_VideoManagerMenu, [](IVexoraDvd* d) { return d->Back(); }, inhibited, {}},
        {"previous chapter",
         0,
         DVD_DOMAIN_Title,
         [](IVexoraDvd* d) { return d->PreviousChapter(); },
         S_OK,
         {"PlayPrevChapter"}},
        {"previous chapter forbidden",
         0x40,
         DVD_DOMAIN_Title,
         [](IVexoraDvd* d) { return d->PreviousChapter(); },
         inhibited,
         {}},
        {"previous chapter in a menu",
         0,
         DVD_DOMAIN_VideoManagerMenu,
         [](IVexoraDvd* d) { return d->PreviousChapter(); },
         wrongDomain,
         {}},
        {"next chapter",
         0,
         DVD_DOMAIN_Title,
         [](IVexoraDvd* d) { return d->NextChapter(); },
         S_OK,
         {"PlayNextChapter"}},
        {"next chapter forbidden",
         0x80,
         DVD_DOMAIN_Title,
         [](IVexoraDvd* d) { return d->NextChapter(); },
         inhibited,
         {}},
        {"next chapter stopped", 0, DVD_DOMAIN_Stop, [](IVexoraDvd* d) { return d->NextChapter(); }, wrongDomain, {}},
        // A region changes only while nothing plays, and a disc folder on a fixed drive has none.
        {"region while playing",
         0,
         DVD_DOMAIN_Title,
         [owner](IVexoraDvd* d) { return d->ChangeRegion(owner); },
         wrongDomain,
         {}},
        {"region of a folder",
         0,
         DVD_DOMAIN_Stop,
         [owner](IVexoraDvd* d) { return d->ChangeRegion(owner); },
         inhibited,
         {}},
        {"region with no window",
         0,
         DVD_DOMAIN_Stop,
         [](IVexoraDvd* d) { return d->ChangeRegion(-2); },
         E_INVALIDARG,
         {}},
    };
    for (const auto& c : cases)
    {
        ASSERT_HRESULT_SUCCEEDED(navigator.Script(c.prohibited, c.domain));
        EXPECT_EQ(c.call(dvd.Get()), c.expected) << c.what;
        EXPECT_EQ(navigator.TakeCalls(), c.calls) << c.what;
    }

    // The mask and the domain are the navigator's.
    ASSERT_HRESULT_SUCCEEDED(navigator.Script(0x10440, DVD_DOMAIN_VideoTitleSetMenu));
    long mask = 0;
    long domain = 0;
    EXPECT_EQ(dvd->get_ProhibitedOperations(&mask), S_OK);
    EXPECT_EQ(mask, 0x10440);
    EXPECT_EQ(dvd->get_Domain(&domain), S_OK);
    EXPECT_EQ(domain, DVD_DOMAIN_VideoTitleSetMenu);
    EXPECT_EQ(dvd->get_ProhibitedOperations(NULL), E_POINTER);
    EXPECT_EQ(dvd->get_Domain(NULL), E_POINTER);
}

TEST_F(DiscPlayback, TheNavigatorsEventsReachTheWindowAsDiscEventsStoppedAndRunning)
{
    PlayControlHolder control;
    ASSERT_TRUE(control);
    DiscEventWindow window;
    ASSERT_EQ(control->SetNotificationTarget(window.Handle(), DiscEventWindow::kMessage), S_OK);
    ASSERT_EQ(Open(control, tree.root), S_OK);

    // Domain change, an error (region mismatch), valid operations changed; a picture size change
    // among them is no disc event.
    const std::vector<std::pair<long, LONG_PTR>> stopped = {{0x101, 2}, {0x10C, 4}, {0x108, 0x40}};
    for (const auto& e : stopped)
    {
        ASSERT_HRESULT_SUCCEEDED(navigator.SendEvent(e.first, e.second));
        if (e.first == 0x10C)
        {
            ASSERT_HRESULT_SUCCEEDED(navigator.SendEvent(EC_VIDEO_SIZE_CHANGED, 0));
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return window.events.size() >= stopped.size(); }, 10000, true));
    EXPECT_EQ(window.events, stopped);

    ASSERT_EQ(control->Run(), S_OK);
    window.events.clear();
    ASSERT_HRESULT_SUCCEEDED(navigator.SendEvent(0x118, 0));
    EXPECT_TRUE(WaitUntil([&] { return !window.events.empty(); }, 10000, true));
    EXPECT_EQ(window.events, (std::vector<std::pair<long, LONG_PTR>>{{0x118, 0}}));
    ASSERT_EQ(control->Reset(), S_OK);
    ASSERT_EQ(control->SetNotificationTarget(0, 0), S_OK);
}

// The stand-in is the navigator only while the test holds it: the platform's server is back after.
TEST(DiscPlaybackRegistration, ThePlatformsNavigatorIsRegisteredAgainAfterTheStandIn)
{
    const auto server = [] {
        wchar_t data[MAX_PATH] = {};
        DWORD size = sizeof(data) - sizeof(wchar_t);
        RegGetValueW(HKEY_CLASSES_ROOT, L"CLSID\\{9B8C4620-2C1A-11D0-8493-00A02438AD48}\\InprocServer32", NULL,
                     RRF_RT_REG_SZ, NULL, data, &size);
        return NarrowPath(data);
    };
    const std::string platform = server();
    ASSERT_FALSE(platform.empty());
    {
        StandInNavigator navigator;
        ASSERT_TRUE(navigator.Registered());
        EXPECT_NE(server().find("StandInNavigator.dll"), std::string::npos) << server();
    }
    EXPECT_EQ(server(), platform);
}

TEST(DiscSource, OnlyADiscNameHasADiscFolder)
{
    DiscTree tree;
    // No folder (an empty name).
    const std::wstring none;
    struct Case
    {
        std::wstring name;
        std::wstring folder;
    };
    const Case cases[] = {
        {tree.index, tree.discFolder},
        {tree.discFolder, tree.discFolder},
        {tree.discFolder + L"\\", tree.discFolder},
        {tree.root, tree.discFolder},
        {tree.file, none},
        {tree.plainFolder, none},
        {tree.root + L"\\missing.avi", none},
        {L"http://example.invalid/VIDEO_TS/VIDEO_TS.IFO", none},
        {none, none},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DiscFolderOf(c.name), c.folder) << NarrowPath(c.name);
    }
}

TEST(DiscSource, NoNavigatorForOtherNames)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    DiscTree tree;
    ComPtr<IBaseFilter> navigator;
    EXPECT_EQ(CreateDvdNavigator(tree.file, navigator.Receive()), VFW_E_NOT_FOUND);
    EXPECT_FALSE(navigator);
}

TEST(DvdEventPoster, RecordsLiveUntilTheLateWindowHandledThem)
{
    LateWindow window;
    CDvdEventPoster poster;
    poster.SetTarget(window.Window(), LateWindow::kMessage);
    const DvdEventRecord events[] = {{0x101, 1}, {0x102, -7}, {0x103, static_cast<LONG_PTR>(0x7fff0000)}};
    for (const DvdEventRecord& e : events)
    {
        ASSERT_EQ(poster.Post(e.code, e.parameter), S_OK);
    }
    EXPECT_EQ(poster.Pending(), 3);
    EXPECT_FALSE(window.Unhooked());

    window.LetGo();
    ASSERT_TRUE(WaitUntil([&] { return poster.Pending() == 0; }, 10000));
    const std::vector<DvdEventRecord> received = window.Received();
    ASSERT_EQ(received.size(), 3u);
    for (size_t i = 0; i < received.size(); i++)
    {
        EXPECT_EQ(received[i].code, events[i].code) << i;
        EXPECT_EQ(received[i].parameter, events[i].parameter) << i;
    }
    // Nothing in flight: the window's own procedure is back in place.
    EXPECT_TRUE(WaitUntil([&] { return window.Unhooked(); }, 10000));
}

TEST(DvdEventPoster, DetachAndReleaseFreeTheRecordsAndTheWindowHearsNothingMore)
{
    enum class End
    {
        Detach,
        Release
    };
    for (End end : {End::Detach, End::Release})
    {
        LateWindow window;
        {
            CDvdEventPoster poster;
            poster.SetTarget(window.Window(), LateWindow::kMessage);
            ASSERT_EQ(poster.Post(0x201, 2), S_OK);
            ASSERT_EQ(poster.Post(0x202, 3), S_OK);
            EXPECT_EQ(poster.Pending(), 2);
            if (end == End::Detach)
            {
                poster.SetTarget(NULL, 0);
                EXPECT_EQ(poster.Pending(), 0);
                EXPECT_EQ(poster.Post(0x203, 4), S_FALSE) << "posted after the target was detached";
            }
        }
        window.LetGo();
        // The queued messages reach the hook, which drops them and then steps aside.
        ASSERT_TRUE(WaitUntil([&] { return window.Unhooked(); }, 10000)) << static_cast<int>(end);
        EXPECT_TRUE(window.Received().empty()) << static_cast<int>(end);
    }
}

TEST(PlayControlDvdEvents, RecordsLiveUntilHandledAndNothingReachesTheWindowAfterDetachOrRelease)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    enum class End
    {
        Handled,
        Detach,
        Release
    };
    const DvdEventRecord events[] = {{0x301, 5}, {0x302, static_cast<LONG_PTR>(-9)}};
    for (End end : {End::Handled, End::Detach, End::Release})
    {
        LateWindow window;
        PlayControlHolder control;
        ASSERT_TRUE(control);
        // No source here has a disc navigator: the DVD object stays absent.
        IVexoraDvd* pDvd = reinterpret_cast<IVexoraDvd*>(1);
        EXPECT_EQ(control->get_Dvd(&pDvd), E_NOINTERFACE);
        EXPECT_EQ(pDvd, nullptr);
        ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(
            static_cast<long>(reinterpret_cast<LONG_PTR>(window.Window())), LateWindow::kMessage));
        for (const DvdEventRecord& e : events)
        {
            ASSERT_EQ(control->PostDvdEvent(e.code, e.parameter), S_OK);
        }
        if (end == End::Detach)
        {
            ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(0, 0));
            EXPECT_EQ(control->PostDvdEvent(0x303, 6), S_FALSE) << "posted after the target was detached";
        }
        else if (end == End::Release)
        {
            control.Release();
        }
        // The window comes to its queue only now.
        window.LetGo();
        ASSERT_TRUE(WaitUntil([&] { return window.Unhooked(); }, 10000)) << static_cast<int>(end);
        const std::vector<DvdEventRecord> received = window.Received();
        if (end != End::Handled)
        {
            EXPECT_TRUE(received.empty()) << static_cast<int>(end);
            continue;
        }
        ASSERT_EQ(received.size(), 2u);
        for (size_t i = 0; i < received.size(); i++)
        {
            EXPECT_EQ(received[i].code, events[i].code) << i;
            EXPECT_EQ(received[i].parameter, events[i].parameter) << i;
        }
    }
}
