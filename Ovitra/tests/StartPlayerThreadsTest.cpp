// StartPlayer called by more than one thread of one process, the library loaded once: each
// caller's thread plays the recording, and when a caller's thread ends it leaves the library's
// per-thread state behind cleanly, whichever thread ran the player before (a thread that ended
// after the caller's own thread had run the player used to corrupt the heap and hang the process).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "OvitraLibrary.h"
#include "PlayerPanes.h"
#include "RecordedClip.h"
#include "WaitUntil.h"

namespace {

// What one call of StartPlayer gave, the user closing the player once it plays.
struct PlayerRun
{
    int result = 0;
    bool playing = false;
    std::string caption;
    std::string failures;
};

PlayerRun PlayOnThisThread(StartPlayerFunction startPlayer, const std::string& path)
{
    PlayerRun run;
    PLAYERPARAMS params = MarkedParams(PPF_FILENAME);
    params.pszFileName = path.c_str();
    DialogDriver driver;
    driver.Expect([&](DriverWindow& window) {
        run.playing = WaitUntil([&] { return PaneText(window.Handle(), 0) == "Playing"; }, 20000);
        run.caption = window.Caption();
        window.Close();
    });
    driver.Start();
    run.result = startPlayer(nullptr, &params);
    run.failures = driver.Finish();
    return run;
}

struct ThreadCall
{
    StartPlayerFunction startPlayer;
    const std::string* path;
    PlayerRun run;
};

DWORD WINAPI PlayOnNewThread(LPVOID parameter)
{
    ThreadCall* call = static_cast<ThreadCall*>(parameter);
    call->run = PlayOnThisThread(call->startPlayer, *call->path);
    return 0;
}

// Runs the player on a thread of its own and waits for that thread to end; the thread's exit
// code tells whether it ended cleanly (an exception at its end gives the exception's code).
PlayerRun PlayOnAnotherThread(StartPlayerFunction startPlayer, const std::string& path, DWORD* exitCode)
{
    ThreadCall call = {startPlayer, &path, {}};
    HANDLE thread = ::CreateThread(nullptr, 0, PlayOnNewThread, &call, 0, nullptr);
    *exitCode = STILL_ACTIVE;
    if (!thread)
        return call.run;
    if (::WaitForSingleObject(thread, 60000) == WAIT_OBJECT_0)
        ::GetExitCodeThread(thread, exitCode);
    ::CloseHandle(thread);
    return call.run;
}

TEST(StartPlayerThreadsTest, TheCallersThreadThenTwoOtherThreadsEachPlayTheRecording)
{
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    TempPath clip(L"ovitra-threads.avi");
    ASSERT_TRUE(RecordClip(clip.Path(), 1.0));
    const std::string path = Narrow(clip.Path());
    const std::string playingCaption = "Playing - " + path.substr(path.rfind('\\') + 1);
    OvitraLibrary library;
    ASSERT_NE(nullptr, library.StartPlayer());

    const PlayerRun own = PlayOnThisThread(library.StartPlayer(), path);
    EXPECT_EQ("", own.failures);
    EXPECT_EQ(IDCANCEL, own.result);
    EXPECT_TRUE(own.playing);
    EXPECT_EQ(playingCaption, own.caption);

    // The second thread meets the state the first left; the third repeats after a thread ended.
    for (int call = 0; call < 2; ++call)
    {
        SCOPED_TRACE(call == 0 ? "a second thread" : "a third thread");
        DWORD exitCode = 0;
        const PlayerRun other = PlayOnAnotherThread(library.StartPlayer(), path, &exitCode);
        EXPECT_EQ(0u, exitCode);
        EXPECT_EQ("", other.failures);
        EXPECT_EQ(IDCANCEL, other.result);
        EXPECT_TRUE(other.playing);
        EXPECT_EQ(playingCaption, other.caption);
    }

    // The caller's own thread still plays after the others have ended.
    const PlayerRun again = PlayOnThisThread(library.StartPlayer(), path);
    EXPECT_EQ(IDCANCEL, again.result);
    EXPECT_TRUE(again.playing);
}

} // namespace
