/*
 * Cuts a player menu in place, taking its Control, View and File popups in that order, from the
 * last top position to the first. For each popup one function deletes what the feature word lacks,
 * some items by command id and others, separators among them, by position. Those positions are the
 * ones of the uncut resource, so the deletions in a popup run from its end to its start, and a
 * menu that was already cut must not be passed again.
 */
#include "PlayerMenuPruning.h"

#include "CVxExceptionKinds.h"
#include "MMPlayerFeature.h"
#include "PlayerResources.h"

namespace {

// Top positions of the popups, taken last to first so that each position still holds.
const int kFilePopup = 0;
const int kViewPopup = 1;
const int kControlPopup = 2;

// Positions inside the Control popup as the resource has it.
const int kControlEffectsSeparator = 2;
const int kControlCaptionsSeparator = 4;
const int kControlDecompressorsSeparator = 8;
const int kControlAudioRenderer = 9;
const int kControlMidiRenderer = 10;

// Positions inside the View popup.
const int kViewDvPlaybackSize = 0;
const int kViewFullScreenSeparator = 1;
const int kViewFitSeparator = 3;
const int kViewFitVideoToPlayer = 5;

// Position of the Open popup inside File.
const int kFileOpen = 0;

// One bit of the mask is enough, so a separator shared by several items stays while at least one
// of them does.
bool Has(DWORD features, DWORD bits)
{
    return (features & bits) != 0;
}

void DeleteCommandUnless(HMENU popup, bool keep, UINT id)
{
    if (!keep)
        ::DeleteMenu(popup, id, MF_BYCOMMAND);
}

void DeletePositionUnless(HMENU popup, bool keep, int position)
{
    if (!keep)
        ::DeleteMenu(popup, static_cast<UINT>(position), MF_BYPOSITION);
}

// Must run after the popup was pruned. Deleting the top item also destroys the popup, so its
// handle is dead afterwards.
void DeleteTopIfEmpty(HMENU menu, HMENU popup, int position)
{
    if (::GetMenuItemCount(popup) == 0)
        ::DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

// With f 0 all eleven calls delete, as many as there are positions from 0 to 10, which is how the
// popup can end up empty.
void PruneControl(HMENU control, DWORD f)
{
    DeletePositionUnless(control, Has(f, MMPlayerFeatureMIDIRenderer), kControlMidiRenderer);
    DeletePositionUnless(control, Has(f, MMPlayerFeatureAudioRenderer), kControlAudioRenderer);
    DeletePositionUnless(
        control,
        Has(f, MMPlayerFeatureAudioDecompressor | MMPlayerFeatureVideoDecompressor | MMPlayerFeatureMPEGSplitter),
        kControlDecompressorsSeparator);
    DeleteCommandUnless(control, Has(f, MMPlayerFeatureMPEGSplitter), ID_MMPLAYER_MPEG_SPLITTER);
    DeleteCommandUnless(control, Has(f, MMPlayerFeatureVideoDecompressor), ID_MMPLAYER_VIDEO_DECOMPRESSOR);
    DeleteCommandUnless(control, Has(f, MMPlayerFeatureAudioDecompressor), ID_MMPLAYER_AUDIO_DECOMPRESSOR);
    DeletePositionUnless(control, Has(f, MMPlayerFeatureCloseCaptioning), kControlCaptionsSeparator);
    DeleteCommandUnless(control, Has(f, MMPlayerFeatureCloseCaptioning), ID_MMPLAYER_CLOSE_CAPTIONING);
    DeletePositionUnless(control, Has(f, MMPlayerFeatureAudioEffects | MMPlayerFeatureVideoEffects),
                         kControlEffectsSeparator);
    DeleteCommandUnless(control, Has(f, MMPlayerFeatureVideoEffects), ID_MMPLAYER_VIDEO_EFFECTS);
    DeleteCommandUnless(control, Has(f, MMPlayerFeatureAudioEffects), ID_MMPLAYER_AUDIO_EFFECTS);
}

void PruneView(HMENU view, DWORD f)
{
    const bool fullScreen = Has(f, MMPlayerFeatureFullScreen);
    DeletePositionUnless(view, Has(f, MMPlayerFeatureFitVideoToPlayer), kViewFitVideoToPlayer);
    DeleteCommandUnless(view, Has(f, MMPlayerFeatureFitPlayerToVideo), ID_MMPLAYER_FIT_PLAYER_TO_VIDEO);
    // This separator needs full screen and at least one fit item. With only full screen and fit
    // video to player kept, the six entries come down to three: full screen, this separator and
    // the fit item.
    DeletePositionUnless(view, fullScreen && Has(f, MMPlayerFeatureFitPlayerToVideo | MMPlayerFeatureFitVideoToPlayer),
                         kViewFitSeparator);
    DeleteCommandUnless(view, fullScreen, ID_MMPLAYER_FULL_SCREEN);
    // Needs both neighbours: the DV size entry at position 0 and the full screen item after it.
    DeletePositionUnless(view, fullScreen && Has(f, MMPlayerFeatureDVPlaybackSize), kViewFullScreenSeparator);
    DeletePositionUnless(view, Has(f, MMPlayerFeatureDVPlaybackSize), kViewDvPlaybackSize);
}

void PruneFile(HMENU file, DWORD f)
{
    DeleteCommandUnless(file, Has(f, MMPlayerFeatureClose), ID_MMPLAYER_CLOSE);
    HMENU open = ::GetSubMenu(file, kFileOpen);
    if (open)
    {
        DeleteCommandUnless(open, Has(f, MMPlayerFeatureOpenURL), ID_MMPLAYER_OPEN_URL);
        DeleteCommandUnless(open, Has(f, MMPlayerFeatureOpenFile), ID_MMPLAYER_OPEN_FILE);
        // Deleted by position 0, which still holds because nothing before it in File can have
        // gone.
        if (::GetMenuItemCount(open) == 0)
            ::DeleteMenu(file, kFileOpen, MF_BYPOSITION);
    }
    // Only a separator and Exit are left: the separator goes too.
    if (::GetMenuItemCount(file) == 2)
        ::DeleteMenu(file, 0, MF_BYPOSITION);
}

} // namespace

void PrunePlayerMenu(HMENU menu, DWORD features)
{
    // A null menu takes the same way out as one without a Control popup, and the throw comes
    // before anything is deleted.
    HMENU control = menu ? ::GetSubMenu(menu, kControlPopup) : nullptr;
    if (!control)
        throw CVxInternalException("");
    PruneControl(control, features);
    DeleteTopIfEmpty(menu, control, kControlPopup);

    if (HMENU view = ::GetSubMenu(menu, kViewPopup))
    {
        PruneView(view, features);
        DeleteTopIfEmpty(menu, view, kViewPopup);
    }
    // File gets no test for emptiness: the last deletion in PruneFile still leaves one item.
    if (HMENU file = ::GetSubMenu(menu, kFilePopup))
        PruneFile(file, features);
}
