#include "KeldraPlayItem.h"

#include "CMMFileInfoPropertySheet.h"
#include "CMMPlayerDlg.h"
#include "CWaitCursor.h"
#include "KeldraProgramIcon.h"

namespace {
// The player with the menus and controls the worklist offers.
const DWORD kPlayerFeatures = 0x10E3BF;
// How the player's DoModal says that it could not play the file.
const INT_PTR kPlayerOpenFailed = 101;
const INT_PTR kPlayerInitFailed = 102;
} // namespace

BOOL KeldraPlayItemFile(IKeldraAppServices& services, CWnd* parent, const CString& path, BOOL fullScreen)
{
    CWaitCursor wait;
    // Declared before the dialog: the icon goes after the window that shows it.
    const ProgramIcon icon;
    CMMPlayerDlg player(parent, kPlayerFeatures, icon.Get());
    services.RestorePlayerSettings(player);
    player.SetStartFullScreen(fullScreen);
    player.SetFileName(path, TRUE);
    const INT_PTR result = player.DoModal();
    // Also after a failed open: what the user changed before it stays remembered.
    services.SavePlayerSettings(player);
    return result == kPlayerOpenFailed || result == kPlayerInitFailed ? FALSE : TRUE;
}

void KeldraShowItemFileInformation(CWnd* parent, const CString& path)
{
    CWaitCursor wait;
    CMMFileInfoPropertySheet sheet(path, parent);
    sheet.DoModal();
}
