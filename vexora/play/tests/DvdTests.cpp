// The disc side of the play control: which names are discs (and so get the DVD object through
// the platform's navigator), what the platform's navigator does with a disc folder, and the
// lifetime of the event records posted with kind 4 to a window that handles its messages late:
// valid until the window has handled each one, freed then; freed at detach or release, with
// the messages still queued dropped unread; the same through the play control, whose notification
// target the disc events share.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CDvdEventPoster.h"
#include "ComApartment.h"
#include "CPlayControl.h"
#include "ComPtr.h"
#include "DiscSource.h"
#include "TempFolder.h"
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
    PlayControlHolder()
    {
        HRESULT hr = S_OK;
        CUnknown* pUnknown = CPlayControl::CreateInstance(NULL, &hr);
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

} // namespace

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

TEST(DiscSource, NoNavigatorForOtherNamesAndThePlatformsNavigatorTakesNoDisc)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    DiscTree tree;
    ComPtr<IBaseFilter> navigator;
    EXPECT_EQ(CreateDvdNavigator(tree.file, navigator.Receive()), VFW_E_NOT_FOUND);
    EXPECT_FALSE(navigator);

    // The platform's navigator exists and answers both disc interfaces, but it takes no disc
    // folder (Wine 8 does not implement SetDVDDirectory): a disc gets no DVD object here, and the
    // open reports the navigator's answer.
    ComPtr<IBaseFilter> platform;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_DVDNavigator, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(platform.Receive())));
    ComPtr<IDvdControl2> control;
    ComPtr<IDvdInfo2> info;
    EXPECT_HRESULT_SUCCEEDED(platform.As(IID_IDvdControl2, control));
    EXPECT_HRESULT_SUCCEEDED(platform.As(IID_IDvdInfo2, info));
    EXPECT_EQ(CreateDvdNavigator(tree.root, navigator.Receive()), E_NOTIMPL);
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
