// The player's DVD Options commands and the disc's events.
#include "CCmdUI.h"
#include "CMMPlayerDlg.h"
#include "CPlayerState.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "PlayerDvd.h"
#include "PlayerDvdTexts.h"
#include "PlayerResources.h"
#include "VxHResult.h"

namespace {

// The navigator's menus.
const long kTitleMenu = 2;
const long kRootMenu = 3;
// The disc's user-operation flags that forbid the menu commands.
const long kBackProhibited = 0x40;
// These values are bit masks tested with &, so a disc can forbid several commands at once. With
// flags 0x10040, Back (0x40) and Resume (0x10000) are forbidden, while 0x10040 & 0x400 is 0 and
// leaves the title menu allowed.
const long kTitleMenuProhibited = 0x400;
const long kRootMenuProhibited = 0x800;
const long kResumeProhibited = 0x10000;
// The two menu domains of the navigator.
const long kManagerMenuDomain = 2;
const long kTitleSetMenuDomain = 3;

// The disc events the player answers.
const long kValidOperationsChanged = 0x108;
const long kDiscError = 0x10C;
const long kDiscEjected = 0x118;
// The disc errors: the region one asks; the others with a text close the disc.
const LONG_PTR kRegionMismatch = 4;
const LONG_PTR kFirstError = 1;
const LONG_PTR kLastError = 8;

// Tells the menus from the film: the root and title menu commands are offered only outside these
// two domains, and Resume only inside them.
BOOL InMenuDomain(long domain)
{
    return domain == kManagerMenuDomain || domain == kTitleSetMenuDomain;
}

} // namespace

void CMMPlayerDlg::OnDvdCommand(UINT id)
{
    try
    {
        // The navigator refuses what the disc forbids; the menu commands need no report of it.
        switch (id)
        {
        case ID_MMPLAYER_DVD_ROOT_MENU:
            PlayerDvd(m_control.Get())->ShowMenu(kRootMenu);
            break;
        case ID_MMPLAYER_DVD_TITLE_MENU:
            PlayerDvd(m_control.Get())->ShowMenu(kTitleMenu);
            break;
        case ID_MMPLAYER_DVD_RESUME:
            PlayerDvd(m_control.Get())->Resume();
            break;
        case ID_MMPLAYER_DVD_BACK:
            PlayerDvd(m_control.Get())->Back();
            break;
        case ID_MMPLAYER_DVD_PREVIOUS_CHAPTER:
            // The chapter steps go through the player's state instead of the navigator, just as
            // their enabling does in OnUpdateDvdCommand.
            m_state->GoToStart();
            break;
        default:
            m_state->GoToEnd();
            break;
        }
    }
    catch (const CVxNoInterfaceException&)
    {
    }
    catch (const CVxHRFailedException& error)
    {
        ReportFailure(error.GetHResult(), error.GetText());
    }
}

void CMMPlayerDlg::OnUpdateDvdCommand(CCmdUI* pCmdUI)
{
    try
    {
        // The chapter items are settled first and return, so they do not depend on the DVD
        // interface that the other items need.
        switch (pCmdUI->m_nID)
        {
        case ID_MMPLAYER_DVD_PREVIOUS_CHAPTER:
            pCmdUI->Enable(m_state->CanPreviousChapter());
            return;
        case ID_MMPLAYER_DVD_NEXT_CHAPTER:
            pCmdUI->Enable(m_state->CanNextChapter());
            return;
        default:
            break;
        }
        const RefPtr<IVexoraDvd> dvd = PlayerDvd(m_control.Get());
        long prohibited = 0;
        VxCheck(dvd->get_ProhibitedOperations(&prohibited));
        // Back depends on its flag alone, so it is answered before the domain is read and a
        // failing get_Domain cannot disable it.
        if (pCmdUI->m_nID == ID_MMPLAYER_DVD_BACK)
        {
            pCmdUI->Enable((prohibited & kBackProhibited) == 0);
            return;
        }
        long domain = 0;
        VxCheck(dvd->get_Domain(&domain));
        switch (pCmdUI->m_nID)
        {
        case ID_MMPLAYER_DVD_ROOT_MENU:
            pCmdUI->Enable((prohibited & kRootMenuProhibited) == 0 && !InMenuDomain(domain));
            break;
        case ID_MMPLAYER_DVD_TITLE_MENU:
            pCmdUI->Enable((prohibited & kTitleMenuProhibited) == 0 && !InMenuDomain(domain));
            break;
        default:
            // Resume takes the default branch: it needs its flag clear and a menu on screen, the
            // reverse of the domain test for the two menu commands.
            pCmdUI->Enable((prohibited & kResumeProhibited) == 0 && InMenuDomain(domain));
            break;
        }
    }
    catch (const CVxException&)
    {
        // A failure while asking leaves the answer unknown, so the item is disabled instead of
        // keeping its earlier state.
        pCmdUI->Enable(FALSE);
    }
}

void CMMPlayerDlg::OnDvdEvent(long code, LONG_PTR parameter)
{
    switch (code)
    {
    case kValidOperationsChanged:
        try
        {
            ResetSeekSlider();
        }
        catch (const CVxNoInterfaceException&)
        {
        }
        break;
    case kDiscError:
        OnDvdError(parameter);
        break;
    case kDiscEjected:
        // The empty name closes the disc that is no longer in the drive.
        SetFileName(CString(), TRUE);
        break;
    default:
        break;
    }
}

void CMMPlayerDlg::OnDvdError(LONG_PTR error)
{
    if (error == kRegionMismatch)
    {
        // The user may change the system's region; any failure on the way ends the question.
        try
        {
            // Playback stops before the question appears. It starts again only after a Yes and a
            // successful ChangeRegion; otherwise the player stays stopped with the disc still
            // open.
            Stop();
            if (AfxMessageBox(PlayerDvdTexts().GetString(static_cast<int>(error)), MB_YESNO) != IDYES)
                return;
            if (SUCCEEDED(
                    PlayerDvd(m_control.Get())->ChangeRegion(static_cast<long>(reinterpret_cast<LONG_PTR>(m_hWnd)))))
                Play();
        }
        catch (const CVxException&)
        {
        }
        return;
    }
    // The region error 4 has returned above, so 1 to 3 and 5 to 8 go on from here; 0 or 9, for
    // example, is ignored and the disc stays open.
    if (error < kFirstError || error > kLastError)
        return;
    // The disc is closed before the message box, so it is not left open while the box waits for an
    // answer.
    SetFileName(CString(), TRUE);
    AfxMessageBox(PlayerDvdTexts().GetString(static_cast<int>(error)));
}
