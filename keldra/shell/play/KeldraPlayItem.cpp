/*
 * Builds a modal window on the stack for one file, either the player or a property sheet, and
 * leaves the remembered player values to KeldraRunPlayer.
 */
#include "KeldraPlayItem.h"

#include "CMMFileInfoPropertySheet.h"
#include "CMMPlayerDlg.h"
#include "CWaitCursor.h"
#include "KeldraPlayerRun.h"
#include "KeldraProgramIcon.h"

BOOL KeldraPlayItemFile(IKeldraAppServices& services, CWnd* parent, const CString& path, BOOL fullScreen)
{
    CWaitCursor wait;
    // Declared before the dialog: the icon goes after the window that shows it.
    const ProgramIcon icon;
    CMMPlayerDlg player(parent, KeldraPlayerFeatures, icon.Get());
    // Must come before KeldraRunPlayer, which returns only once the dialog has closed.
    player.SetStartFullScreen(fullScreen);
    player.SetFileName(path, TRUE);
    return KeldraRunPlayer(services, player);
}

void KeldraShowItemFileInformation(CWnd* parent, const CString& path)
{
    CWaitCursor wait;
    CMMFileInfoPropertySheet sheet(path, parent);
    sheet.DoModal();
}
