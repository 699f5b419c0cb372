/*
 * Decides whether the chapter commands are available from the disc's mask of prohibited
 * operations, and carries them out on the DVD interface got from the play control. Both directions
 * share one lookup, each with its own static cache entry and bit.
 */
#include "CDVDAvailableState.h"

#include "CVxException.h"
#include "PlayerDvd.h"
#include "VxHResult.h"

namespace {

// The disc's user-operation flags for stepping back and forward by chapter.
const long kPreviousChapterProhibited = 0x40;
const long kNextChapterProhibited = 0x80;
const DWORD kCacheMilliseconds = 999;

} // namespace

CDVDAvailableState::CachedAnswer CDVDAvailableState::s_previousChapter = {FALSE, 0};
CDVDAvailableState::CachedAnswer CDVDAvailableState::s_nextChapter = {FALSE, 0};
DWORD(WINAPI* CDVDAvailableState::s_tick)() = ::GetTickCount;

void CDVDAvailableState::SetTickSource(DWORD(WINAPI* tick)())
{
    s_tick = tick ? tick : ::GetTickCount;
}

void CDVDAvailableState::ForgetCachedAnswers()
{
    s_previousChapter = {FALSE, 0};
    s_nextChapter = {FALSE, 0};
}

BOOL CDVDAvailableState::PreviousChapterAllowed()
{
    return Allowed(s_previousChapter, kPreviousChapterProhibited);
}

BOOL CDVDAvailableState::NextChapterAllowed()
{
    return Allowed(s_nextChapter, kNextChapterProhibited);
}

BOOL CDVDAvailableState::Allowed(CachedAnswer& cache, long prohibitedBit)
{
    const DWORD now = s_tick();
    // A tick of 0 marks an entry never filled. The unsigned difference survives the counter's
    // wrap: from 0xFFFFFF00 to 0x100 it is 512, still within 999.
    if (cache.tick != 0 && now - cache.tick <= kCacheMilliseconds)
        return cache.allowed;
    // Stamped and set to FALSE before asking, so a failure is also remembered for the period.
    cache.tick = now;
    cache.allowed = FALSE;
    try
    {
        long mask = 0;
        VxCheck(PlayerDvd(m_control.Get())->get_ProhibitedOperations(&mask));
        // A mask of 0x40 refuses the previous chapter and allows the next.
        cache.allowed = (mask & prohibitedBit) == 0;
    }
    catch (const CVxException&)
    {
    }
    return cache.allowed;
}

void CDVDAvailableState::GoToStart()
{
    VxCheck(PlayerDvd(m_control.Get())->PreviousChapter());
}

void CDVDAvailableState::GoToEnd()
{
    VxCheck(PlayerDvd(m_control.Get())->NextChapter());
}
