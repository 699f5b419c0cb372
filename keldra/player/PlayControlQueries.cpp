/*
 * Decides which commands are possible by combining fresh reads of the play control: its state, its
 * rendered streams, its seek capabilities and its busy value. The plain readers check each result
 * with VxCheck, and the command queries build on them, so a failed read there surfaces as an
 * exception and not as FALSE. Nothing is cached, so consecutive queries can see different states.
 */
#include "PlayControlQueries.h"

#include "VexoraValues.h"
#include "VxHResult.h"

namespace {
// The control's busy value while it cannot take commands.
const long kBusy = 1;
} // namespace

long PlayControlState(IVexoraPlayControl* control)
{
    long state = 0;
    VxCheck(control->get_State(&state));
    return state;
}

double PlayControlDuration(IVexoraPlayControl* control)
{
    double seconds = 0.0;
    VxCheck(control->get_Duration(&seconds));
    return seconds;
}

long PlayControlRenderedStreams(IVexoraPlayControl* control)
{
    long mask = 0;
    VxCheck(control->get_RenderedStreams(&mask));
    return mask;
}

BOOL PlayControlRenders(IVexoraPlayControl* control, long stream)
{
    // If the argument combines several bits, one rendered match is enough.
    return (PlayControlRenderedStreams(control) & stream) != 0;
}

BOOL PlayControlCanSeek(IVexoraPlayControl* control, long flags)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(control->HasSeekCapability(flags, &has));
    return has != VARIANT_FALSE;
}

BOOL PlayControlIsBusy(IVexoraPlayControl* control)
{
    // Only a picture without sound gets as far as the busy value; for other stream mixes the
    // answer is FALSE without reading it.
    const long streams = PlayControlRenderedStreams(control);
    if ((streams & VexoraPlayVideoStream) == 0 || (streams & VexoraPlayAudioStream) != 0)
        return FALSE;
    long busy = 0;
    return SUCCEEDED(control->get_BusyValue(&busy)) && busy == kBusy;
}

BOOL PlayControlCanPlay(IVexoraPlayControl* control)
{
    // Read once, so both comparisons test the same state even if the control changes meanwhile.
    const long state = PlayControlState(control);
    return (state == VexoraPlayStopped || state == VexoraPlayPaused) && !PlayControlIsBusy(control);
}

BOOL PlayControlCanStop(IVexoraPlayControl* control)
{
    const long state = PlayControlState(control);
    return (state == VexoraPlayPaused || state == VexoraPlayRunning) && !PlayControlIsBusy(control);
}

BOOL PlayControlCanPause(IVexoraPlayControl* control)
{
    return PlayControlState(control) == VexoraPlayRunning && !PlayControlIsBusy(control);
}

BOOL PlayControlCanForward(IVexoraPlayControl* control)
{
    // The busy test is left out here because PlayControlIsBusy is FALSE whenever no video stream
    // is rendered.
    if (!PlayControlRenders(control, VexoraPlayVideoStream))
        return PlayControlCanSeek(control, VexoraSeekAbsolute);
    return PlayControlCanSeek(control, VexoraStepForward) && !PlayControlIsBusy(control);
}

BOOL PlayControlCanRewind(IVexoraPlayControl* control)
{
    if (!PlayControlRenders(control, VexoraPlayVideoStream))
        return PlayControlCanSeek(control, VexoraSeekRelative);
    return PlayControlCanSeek(control, VexoraStepBackward) && !PlayControlIsBusy(control);
}

BOOL PlayControlCanGoToStart(IVexoraPlayControl* control)
{
    return PlayControlCanSeek(control, VexoraSeekRelative) && !PlayControlIsBusy(control);
}

BOOL PlayControlCanGoToEnd(IVexoraPlayControl* control)
{
    return PlayControlCanSeek(control, VexoraSeekAbsolute) && !PlayControlIsBusy(control);
}
