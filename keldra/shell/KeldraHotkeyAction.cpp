#include "KeldraHotkeyAction.h"

#include "CKeldraDrawingPadWnd.h"
#include "CKeldraSourceStreamModel.h"
#include "KeldraShellResources.h"
#include "KeldraCaptureRules.h"

void RunKeldraHotkey(CWnd& window, CVxObserverDispatcher* padObserver, int hotkeyId,
                     const CKeldraAppSettingsModel& settings, CKeldraAppDrawingOptionsModel& drawing, int captureState,
                     CKeldraSourceModel* source)
{
    const bool capturing = captureState == CKeldraSourceModel::Capturing && source;
    const bool paused = captureState == CKeldraSourceModel::Paused;
    const bool drawingKey = hotkeyId == drawing.GetHotkeyId();
    // Pressed one key after another, the chord's first key has closed the pad already: the chord
    // then closes it, as it does when the pad takes the whole chord at once.
    const bool closingChord =
        drawingKey && CKeldraDrawingPadWnd::TakeClosingChord(drawing.GetStartDrawingHotkeyModifiers());
    if (!window.IsWindowEnabled())
    {
        CKeldraDrawingPadWnd* pad = CKeldraDrawingPadWnd::GetInstance();
        if (drawingKey && capturing && pad && pad->m_hWnd)
            pad->PostMessage(WM_CLOSE);
        return;
    }
    if (hotkeyId == settings.GetStartStopHotkeyId())
    {
        window.PostMessage(WM_COMMAND, capturing || paused ? ID_KELDRA_CAPTURE_STOP : ID_KELDRA_CAPTURE_START);
    }
    else if (hotkeyId == settings.GetPauseResumeHotkeyId())
    {
        if (capturing || paused)
            window.PostMessage(WM_COMMAND, capturing ? ID_KELDRA_CAPTURE_PAUSE : ID_KELDRA_CAPTURE_RESUME);
    }
    else if (hotkeyId == settings.GetCaptureFrameHotkeyId())
    {
        window.PostMessage(WM_COMMAND, ID_KELDRA_CAPTURE_NEXT_FRAME);
    }
    else if (drawingKey)
    {
        if (closingChord)
        {
            return;
        }
        if (!capturing || source->GetStreamModel()->GetCaptureMode() == KeldraManualMode)
        {
            ::MessageBeep(MB_OK);
            return;
        }
        CArray<UINT> cursorIds;
        drawing.GetCursorIds(cursorIds);
        if (!CKeldraDrawingPadWnd::Open(&window, cursorIds, drawing.GetCursorIndex(), drawing.GetPenWidth(),
                                        drawing.GetPenColor(), padObserver))
            ::MessageBeep(MB_OK);
    }
}
