// A DVD or VCD is open: as a file, except that the stepping commands go chapter by chapter
// while the disc allows it, and Repeat is off.
//
// Whether the disc allows chapter stepping is read from its prohibited-operations mask at most
// once a second for each direction, shared by every player of the process: menus and tool bars
// ask on every update, and the navigator is slow to answer.
#pragma once

#include "CFileAvailableState.h"

class CDVDAvailableState : public CFileAvailableState
{
public:
    using CFileAvailableState::CFileAvailableState;

    BOOL IsDVD() override { return TRUE; }
    BOOL IsFile() override { return FALSE; }
    BOOL CanGoToStart() override { return PreviousChapterAllowed(); }
    BOOL CanPreviousChapter() override { return PreviousChapterAllowed(); }
    BOOL CanGoToEnd() override { return NextChapterAllowed(); }
    BOOL CanNextChapter() override { return NextChapterAllowed(); }
    void GoToStart() override;
    void GoToEnd() override;

    // The clock of the shared answers (GetTickCount unless a test sets its own; null restores
    // it), and forgetting them.
    static void SetTickSource(DWORD(WINAPI* tick)());
    static void ForgetCachedAnswers();

private:
    struct CachedAnswer
    {
        BOOL allowed;
        DWORD tick;
    };
    BOOL PreviousChapterAllowed();
    BOOL NextChapterAllowed();
    // The answer for one prohibited-operation bit: FALSE when the disc cannot be asked.
    BOOL Allowed(CachedAnswer& cache, long prohibitedBit);

    static CachedAnswer s_previousChapter;
    static CachedAnswer s_nextChapter;
    static DWORD(WINAPI* s_tick)();
};
