#include "PlayerVolumeSlider.h"

#include "CVxHRFailedException.h"
#include "VxHResult.h"
#include "KeldraValues.h"

namespace {

const int kMiddleVolume = -20;

} // namespace

void RefreshPlayerVolumeSlider(CVxVolumeSlider& slider, IVexoraPlayControl* control,
                               const std::function<BOOL()>& canSetVolume)
{
    slider.SetRange(KeldraQuietestVolumeStep, 0);
    try
    {
        long volume = 0;
        VxCheck(control->get_Volume(&volume));
        if (volume < KeldraQuietestVolume)
        {
            slider.SetPos(kMiddleVolume);
            VxCheck(control->put_Volume(kMiddleVolume * KeldraVolumePerSliderStep));
        }
        else
        {
            slider.SetPos(static_cast<int>(volume / KeldraVolumePerSliderStep));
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
