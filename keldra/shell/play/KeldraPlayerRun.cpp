/*
 * Wraps one modal run of the player dialog in a restore and a save of its values. They travel as
 * one KeldraPlayerSettings: read from the dialog, updated by the services, written back, then read
 * afresh after DoModal and saved. The take and apply functions cover the same fields, so a field
 * added to one needs its counterpart in the other.
 */
#include "KeldraPlayerRun.h"

#include "CMMPlayerDlg.h"

namespace {
// How the player's DoModal says that it could not play its file.
const INT_PTR kPlayerOpenFailed = 101;
const INT_PTR kPlayerInitFailed = 102;
} // namespace

void KeldraApplyPlayerSettings(const KeldraPlayerSettings& settings, CMMPlayerDlg& player)
{
    player.SetFitPlayerToVideo(settings.fitPlayerToVideo);
    // One setter takes both values here, while KeldraTakePlayerSettings reads them back through
    // two getters.
    player.SetFitVideoToPlayer(settings.fitVideoToPlayer, settings.maintainAspectRatio);
    player.SetWindowPlacement(&settings.position, &settings.size, &settings.placementMode);
    player.SetBalance(settings.balance);
    player.SetVolume(settings.volume);
    player.SetMute(settings.mute);
    player.SetZoomLevel(settings.zoomLevel);
    player.SetLockWindowPos(settings.lockWindowPos);
}

KeldraPlayerSettings KeldraTakePlayerSettings(CMMPlayerDlg& player)
{
    KeldraPlayerSettings settings;
    settings.fitPlayerToVideo = player.GetFitPlayerToVideo();
    settings.maintainAspectRatio = player.GetMaintainAspectRatio();
    settings.fitVideoToPlayer = player.GetFitVideoToPlayer();
    player.GetWindowPlacement(&settings.position, &settings.size, &settings.placementMode);
    settings.balance = player.GetBalance();
    settings.volume = player.GetVolume();
    settings.mute = player.GetMute();
    settings.zoomLevel = player.GetZoomLevel();
    settings.lockWindowPos = player.IsLockWindowPos();
    return settings;
}

BOOL KeldraRunPlayer(IKeldraAppServices& services, CMMPlayerDlg& player)
{
    // Seeded with the player's own starting values: what the services do not remember stays so.
    KeldraPlayerSettings settings = KeldraTakePlayerSettings(player);
    services.RestorePlayerSettings(settings);
    KeldraApplyPlayerSettings(settings, player);
    const INT_PTR result = player.DoModal();
    services.SavePlayerSettings(KeldraTakePlayerSettings(player));
    // Any result other than 101 or 102 counts as played, so a dialog ended with IDCANCEL (2) still
    // gives TRUE.
    return result == kPlayerOpenFailed || result == kPlayerInitFailed ? FALSE : TRUE;
}
