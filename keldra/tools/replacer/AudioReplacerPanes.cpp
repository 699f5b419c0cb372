/*
 * Turns raw values of the capture and play controls into the strings the replacer shows. The
 * functions keep no state and take their wording and formats from the AudioReplacerTexts table.
 * State and position text give the capture precedence: while it is capturing or paused, the play
 * control's values are left out.
 */
#include "AudioReplacerPanes.h"

#include <windows.h>

#include <cstdlib>

#include "AudioReplacerTexts.h"
#include "CMMTimeParts.h"
#include "CVxFileNameString.h"
#include "VexoraValues.h"
#include "KeldraValues.h"

namespace {

// Paused counts as running, so the position pane keeps the recorded time during a pause.
bool NarrationRuns(long captureState)
{
    return captureState == VexoraCaptureCapturing || captureState == VexoraCapturePaused;
}

} // namespace

CString ReplacerStateText(long captureState, long playState)
{
    if (captureState == VexoraCaptureCapturing)
        return AudioReplacerTexts().GetString(RecordingText);
    if (captureState == VexoraCapturePaused)
        return AudioReplacerTexts().GetString(PausedText);
    // Indexed by the play state, so the order matters: 2 gives "Paused", 3 gives "Playing". A
    // negative value or one from 4 up fails the range check and reads "Not Ready".
    static const int kPlayStateTexts[] = {NotReadyText, StoppedText, PausedText, PlayingText};
    const bool known = playState >= 0 && playState < static_cast<long>(sizeof(kPlayStateTexts) / sizeof(int));
    return AudioReplacerTexts().GetString(known ? kPlayStateTexts[playState] : NotReadyText);
}

CString ReplacerPositionText(long captureState, double recordedSeconds, double positionSeconds, double durationSeconds)
{
    CString text;
    if (NarrationRuns(captureState))
    {
        CMMTimeParts recorded;
        recorded.SetSeconds(recordedSeconds);
        text.Format("                      %02d:%02d:%02d.%03d ", recorded.m_hours, recorded.m_minutes,
                    recorded.m_seconds, recorded.m_milliseconds);
        return text;
    }
    CMMTimeParts position;
    CMMTimeParts duration;
    position.SetSeconds(positionSeconds);
    duration.SetSeconds(durationSeconds);
    text.Format(AudioReplacerTexts().GetString(PositionFormatText), position.m_hours, position.m_minutes,
                position.m_seconds, position.m_milliseconds, duration.m_hours, duration.m_minutes, duration.m_seconds,
                duration.m_milliseconds);
    return text;
}

CString ReplacerVolumeText(long volume)
{
    CString text;
    // The distance below full volume is scaled to percent, then inverted. With a quietest volume
    // of -4000, -1000 gives 100 - 25 = 75% and -4000 gives 0%; MulDiv rounds to the nearest whole
    // number.
    text.Format(AudioReplacerTexts().GetString(VolumeFormatText),
                100 - ::MulDiv(static_cast<int>(std::labs(volume)), 100, -KeldraQuietestVolume));
    return text;
}

CString ReplacerTitle(const CString& videoPath)
{
    CString title = AudioReplacerTexts().GetString(ReplacerTitleText);
    if (!videoPath.IsEmpty())
    {
        title += " - ";
        title += CVxFileNameString(videoPath).GetFileName();
    }
    return title;
}
