// StartPlayer: the player dialog run for an outside program, its settings taken from the
// caller's block and written back into it. Nothing thrown inside leaves the library.
#include "Ovitra.h"

#include <objbase.h>

#include "CMMPlayerDlg.h"
#include "CWnd.h"
#include "MMPlacementMode.h"
#include "MMPlayerFeature.h"

namespace {

const int kNoParameters = 2;
// The dialog's own result when it could not start.
const int kPlayerNotStarted = 102;

// Zoom, rate, balance, full screen, fit player to video, fit video to player.
const DWORD kLibraryFeatures = MMPlayerFeatureZoom | MMPlayerFeatureRate | MMPlayerFeatureBalance |
                               MMPlayerFeatureFullScreen | MMPlayerFeatureFitPlayerToVideo |
                               MMPlayerFeatureFitVideoToPlayer;
static_assert(kLibraryFeatures == 0x387, "the features the library's callers were given");

// The zoom levels 0..6 travel as one bit each; anything else is no level.
const int kZoomLevels = 7;

int ZoomLevelOfBit(DWORD bit)
{
    for (int level = 0; level < kZoomLevels; ++level)
    {
        if (bit == (1u << level))
            return level;
    }
    return -1;
}

int PlacementModeOf(const PLAYERPARAMS& params)
{
    const DWORD flags = params.dwFlags;
    if ((flags & PPF_MAXIMIZED) && params.bMaximized)
        return MMPlacementMaximized;
    if ((flags & PPF_MINIMIZED) && params.bMinimized)
        return MMPlacementMinimized;
    const bool position = (flags & PPF_POSITION) != 0;
    const bool size = (flags & PPF_SIZE) != 0;
    if (position && size)
        return MMPlacementPositionAndSize;
    if (size)
        return MMPlacementSize;
    if (position)
        return MMPlacementPosition;
    return MMPlacementNone;
}

void ApplyParameters(CMMPlayerDlg& player, const PLAYERPARAMS& params)
{
    const DWORD flags = params.dwFlags;
    // A caller may set the flag without a name: nothing is opened then.
    if ((flags & PPF_FILENAME) && params.pszFileName)
        player.SetFileName(params.pszFileName, TRUE);
    const POINT position = {params.x, params.y};
    const SIZE size = {params.cx, params.cy};
    const int mode = PlacementModeOf(params);
    player.SetWindowPlacement(&position, &size, &mode);
    if (flags & PPF_FITPLAYER)
        player.SetFitPlayerToVideo(params.bFitPlayerToVideo);
    if (flags & PPF_ZOOM)
    {
        const int level = ZoomLevelOfBit(params.dwZoomLevel);
        if (level >= 0)
            player.SetZoomLevel(level);
    }
    if (flags & PPF_FITVIDEO)
        player.SetFitVideoToPlayer(params.bFitVideoToPlayer, params.bMaintainAspectRatio);
    if (flags & PPF_BALANCE)
        player.SetBalance(params.nBalance);
    if (flags & PPF_VOLUME)
        player.SetVolume(params.nVolume);
    if (flags & PPF_MUTE)
        player.SetMute(params.bMute);
}

void WriteBack(CMMPlayerDlg& player, PLAYERPARAMS& params)
{
    params.dwFlags = PPF_ALL;
    params.bFitPlayerToVideo = player.GetFitPlayerToVideo();
    params.bMute = player.GetMute();
    params.nBalance = player.GetBalance();
    params.nVolume = player.GetVolume();
    params.bFitVideoToPlayer = player.GetFitVideoToPlayer();
    params.bMaintainAspectRatio = player.GetMaintainAspectRatio();
    const int level = player.GetZoomLevel();
    if (level >= 0 && level < kZoomLevels)
        params.dwZoomLevel = 1u << level;
    POINT position = {0, 0};
    SIZE size = {0, 0};
    int mode = MMPlacementNone;
    player.GetWindowPlacement(&position, &size, &mode);
    switch (mode)
    {
    case MMPlacementMinimized:
        params.bMaximized = FALSE;
        params.bMinimized = TRUE;
        break;
    case MMPlacementMaximized:
        params.bMaximized = TRUE;
        params.bMinimized = FALSE;
        break;
    case MMPlacementNone:
    case MMPlacementPositionAndSize:
    case MMPlacementPosition:
    case MMPlacementSize:
        params.x = position.x;
        params.y = position.y;
        params.cx = size.cx;
        params.cy = size.cy;
        params.bMaximized = FALSE;
        params.bMinimized = FALSE;
        break;
    default:
        break;
    }
}

int RunPlayer(HWND parent, PLAYERPARAMS& params)
{
    const HICON icon = (params.dwFlags & PPF_ICON) ? params.hIcon : nullptr;
    CMMPlayerDlg player(CWnd::FromHandle(parent), kLibraryFeatures, icon, MMPlayerBuild::Library);
    ApplyParameters(player, params);
    const int result = static_cast<int>(player.DoModal());
    WriteBack(player, params);
    return result;
}

} // namespace

extern "C" int WINAPI StartPlayer(HWND parent, PLAYERPARAMS* params)
{
    if (!params)
        return kNoParameters;
    const HRESULT com = ::CoInitialize(nullptr);
    int result = kPlayerNotStarted;
    try
    {
        result = RunPlayer(parent, *params);
    }
    catch (...)
    {
        // The player has shown what it could say; the caller learns that it did not run.
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return result;
}
