// The framework's per-thread objects end with their thread: newest first, on the thread's own
// end, and without touching the handles the temporary objects wrapped. A thread that used the
// framework's temporary maps and kept an exception ends cleanly.
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "CFont.h"
#include "CWnd.h"
#include "KfwCallbacks.h"
#include "KfwThreadObjects.h"

namespace {

std::vector<std::string> g_ended;

template <int Id>
struct Recorder
{
    ~Recorder() { g_ended.push_back("object " + std::to_string(Id)); }
};

kfw::ThreadObject<Recorder<1>> t_first;
kfw::ThreadObject<Recorder<2>> t_second;

// A thread's start routine: the platform calls it with its own calling convention.
template <class Work>
DWORD WINAPI RunWork(LPVOID parameter)
{
    (*static_cast<Work*>(parameter))();
    return 0;
}

// Runs the work on a thread of its own; the thread's exit code (0 when it ended cleanly, an
// exception's code when its end raised one).
template <class Work>
DWORD RunOnThread(Work work)
{
    HANDLE thread = ::CreateThread(nullptr, 0, RunWork<Work>, &work, 0, nullptr);
    if (!thread)
        return STILL_ACTIVE;
    DWORD exitCode = STILL_ACTIVE;
    if (::WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0)
        ::GetExitCodeThread(thread, &exitCode);
    ::CloseHandle(thread);
    return exitCode;
}

TEST(ThreadObjectsTest, AThreadsObjectsEndWithItNewestFirst)
{
    g_ended.clear();
    bool sameObject = false;
    bool foundAfterMaking = false;
    const DWORD exitCode = RunOnThread([&] {
        const bool before = t_first.Find() != nullptr;
        Recorder<1>& first = t_first.Get();
        t_second.Get();
        sameObject = &first == &t_first.Get();
        foundAfterMaking = !before && t_first.Find() == &first;
    });
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(sameObject);
    EXPECT_TRUE(foundAfterMaking);
    EXPECT_EQ((std::vector<std::string>{"object 2", "object 1"}), g_ended);
    // Another thread's objects were never this thread's.
    EXPECT_EQ(nullptr, t_first.Find());
}

TEST(ThreadObjectsTest, AThreadThatUsedTheTemporaryMapsAndKeptAnExceptionEndsCleanly)
{
    HFONT font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(nullptr, font);
    HWND window = ::CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    bool wrapped = false;
    // Twice: the second thread meets whatever the first one left.
    for (int run = 0; run < 2; ++run)
    {
        const DWORD exitCode = RunOnThread([&] {
            wrapped = CWnd::FromHandle(window)->m_hWnd == window && CFont::FromHandle(font)->GetSafeHandle() == font;
            try
            {
                throw std::runtime_error("kept");
            }
            catch (...)
            {
                kfw::StoreCallbackException();
            }
        });
        EXPECT_EQ(0u, exitCode);
        EXPECT_TRUE(wrapped);
    }
    EXPECT_TRUE(::HeapValidate(::GetProcessHeap(), 0, nullptr));
    // The temporary objects let go of what they wrapped.
    LOGFONTA described = {};
    EXPECT_EQ(static_cast<int>(sizeof(described)), ::GetObjectA(font, sizeof(described), &described));
    EXPECT_TRUE(::IsWindow(window));
    // This thread keeps no exception of theirs.
    EXPECT_FALSE(kfw::HasPendingException());
    ::DestroyWindow(window);
    ::DeleteObject(font);
}

} // namespace
