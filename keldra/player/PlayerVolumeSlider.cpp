#include "PlayerVolumeSlider.h"

#include "CVxHRFailedException.h"
#include "VxHResult.h"

namespace {

const int kMinVolume = -40;
const long kQuietestControlVolume = -4000;
const int kMiddleVolume = -20;
const long kControlPerSliderStep = 100;

} // namespace

void RefreshPlayerVolumeSlider(CVxVolumeSlider& slider, IVexoraPlayControl* control,
                               const std::function<BOOL()>& canSetVolume)
{
    slider.SetRange(kMinVolume, 0);
    try
    {
        long volume = 0;
        VxCheck(control->get_Volume(&volume));
        if (volume < kQuietestControlVolume)
        {
            slider.SetPos(kMiddleVolume);
            VxCheck(control->put_Volume(kMiddleVolume * kControlPerSliderStep));
        }
        else
        {
            slider.SetPos(static_cast<int>(volume / kControlPerSliderStep));
        }
        const BOOL enabled = canSetVolume();
        slider.EnableWindow(enabled);
        slider.ShowThumb(enabled);
    }
    catch (const CVxHRFailedException&)
    {
        slider.EnableWindow(FALSE);
        slider.ShowThumb(FALSE);
    }
    slider.Invalidate();
}
