// The volume slider of the player and the audio replacer: -40..0 dB over the play control's
// volume in hundredths of a dB.
#pragma once

#include <functional>

#include "CVxVolumeSlider.h"
#include "VexoraCapture.h"

// Shows the control's volume; a control quieter than the slider reaches is brought to -20 dB.
// The slider is enabled, with its thumb, when `canSetVolume` says so; a failing read of the
// control disables it.
void RefreshPlayerVolumeSlider(CVxVolumeSlider& slider, IVexoraPlayControl* control,
                               const std::function<BOOL()>& canSetVolume);
