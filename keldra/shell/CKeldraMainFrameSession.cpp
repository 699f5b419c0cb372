// The end of the user's session (log-off or shutdown). The system first asks every window
// whether the session may end, then tells them that it ends, and once they have answered it ends
// the program: nothing after the message loop runs then. So the query asks what a close asks (the
// worklist file's changes), and the end does at once what a close and the exit would do: a
// recording is stopped, which finishes its file, and the layout, the worklist, the settings and
// the other models are written back. The frame and the models stay as they are.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "KeldraLongWork.h"

LRESULT CKeldraMainFrame::OnQueryEndSessionMessage(WPARAM, LPARAM)
{
    // A long work is replacing the worklist: its half would be what is stored. And while the
    // question of an earlier query waits for its answer, a further query is refused: the answer to
    // the question that is open decides.
    if (KeldraLongWork::InProgress() || m_askingToEndSession)
        return FALSE;
    m_askingToEndSession = TRUE;
    const BOOL agreed = SaveWorklistBeforeEnd();
    m_askingToEndSession = FALSE;
    return agreed;
}

LRESULT CKeldraMainFrame::OnEndSessionMessage(WPARAM ending, LPARAM)
{
    CKeldraApp* app = KeldraGetApp();
    if (!ending || !app)
        return 0;
    // Each step on its own: a failure of one never costs the next one its write.
    try
    {
        RefPtr<CKeldraSourceModel> source;
        app->GetSourceModel(source);
        const int state = source ? source->GetCaptureState() : CKeldraSourceModel::NotReady;
        if (state == CKeldraSourceModel::Capturing || state == CKeldraSourceModel::Paused)
            source->StopCapture();
    }
    catch (...)
    {
    }
    try
    {
        SaveLayout();
        StorePreviewOnStart();
    }
    catch (...)
    {
    }
    app->WriteBackForSessionEnd();
    return 0;
}
