// The end of the user's session (log-off or shutdown). The system first asks every window
// whether the session may end, then tells them that it ends, and once they have answered it ends
// the program: nothing after the message loop runs then. So the query first closes the dialogs
// open over the frame as their close boxes do (each asks its own question: Replace Audio's
// narration), then stops a recording, which finishes its file whatever the answers and the system
// do next (and leaves it stopped when the end is cancelled), then asks what a close asks (the
// worklist file's changes); the end does at once what a close and the exit would do: the layout,
// the worklist, the settings and the other models are written back. The frame and the models stay
// as they are. What a dialog's caller keeps of it once its run has returned (Join Files' texts) is
// not kept then: its run never returns.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "KeldraLongWork.h"
#include "KeldraRecordingEnd.h"

LRESULT CKeldraMainFrame::OnQueryEndSessionMessage(WPARAM, LPARAM)
{
    // A long work is replacing the worklist: its half would be what is stored. And while the
    // question of an earlier query or close waits for its answer, a further query is refused: the
    // answer to the question that is open decides.
    if (KeldraLongWork::InProgress() || m_askingBeforeEnd)
        return FALSE;
    // The dialogs open over the frame close first, each with its own question (Replace Audio's
    // narration): one that stays refuses the end. The wizard stays up: it is the program.
    if (CloseDialogsForEnd().answer != KeldraDialogsEnd::Agreed)
        return FALSE;
    return ReadyForEnd();
}

LRESULT CKeldraMainFrame::OnEndSessionMessage(WPARAM ending, LPARAM)
{
    CKeldraApp* app = KeldraGetApp();
    if (!ending || !app)
        return 0;
    // Each step on its own: a failure of one never costs the next one its write.
    StopRecordingForEnd();
    try
    {
        SaveLayout();
        StorePreviewOnStart();
    }
    catch (...)
    {
    }
    // The wizard keeps what was chosen in it as it ends, which it does not here.
    try
    {
        if (m_hiddenForWizard && m_wizard.m_hWnd)
            m_wizard.SaveSourceSelection();
    }
    catch (...)
    {
    }
    app->WriteBackForSessionEnd();
    return 0;
}

BOOL CKeldraMainFrame::StopRecordingForEnd()
{
    CKeldraApp* app = KeldraGetApp();
    if (!app)
        return FALSE;
    try
    {
        RefPtr<CKeldraSourceModel> source;
        app->GetSourceModel(source);
        return source && KeldraStopRecordingForEnd(*source);
    }
    catch (...)
    {
        // What the stop could not finish is lost whatever the program does; the end goes on.
        return FALSE;
    }
}
