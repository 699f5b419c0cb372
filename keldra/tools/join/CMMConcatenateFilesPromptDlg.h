// The small modal window that carries out one join: it reads the recordings one after the other
// through a join source into the join target, shows the progress of the whole join and of the
// current recording, and lets the user abort. The work runs on the user-interface thread inside
// the dialog's own modal run, which pumps the queue between steps and on the target's progress
// messages, at most once every 10 ms of wall time there (a pump costs far more than a sample:
// pumping for every one would double a join's time).
//
// Abort, Enter and Esc only note the wish; the pump, back in our own code, raises
// CVxAbortException, so the exception never crosses the system's message dispatch. Whatever ends
// the run, the target is finished (the destination closed) and the owner enabled again. The end of
// the user's session, after which the system ends the program without the run coming back, finishes
// the target as it comes, and then does what the caller gave for it.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "CDialog.h"
#include "CMMMediaTarget.h"
#include "CProgressCtrl.h"
#include "CString.h"
#include "CVxView.h"
#include "JoinParams.h"
#include "RefPtr.h"

class CMMMediaSource;

class CMMConcatenateFilesPromptDlg : public CDialog, public CVxView<CMMMediaTarget>
{
public:
    explicit CMMConcatenateFilesPromptDlg(CWnd* pParent = nullptr);
    ~CMMConcatenateFilesPromptDlg() override;

    void SetJoinParams(JoinParams* pParams) { m_pParams = pParams; }
    // What the end of the session leaves of the run, once the target is finished: what an abort
    // would leave. It must not throw.
    void SetSessionEnd(std::function<void()> atSessionEnd) { m_atSessionEnd = std::move(atSessionEnd); }

    // Creates the window, disables the owner, runs the join, then hides and destroys the window
    // and enables the owner again; an exception of the join goes on to the caller after that.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // FALSE once an abort was asked: whoever closes the window (the program's end) sees the run
    // ending, though the join stops only at its next pump.
    BOOL ContinueModal() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Dispatches the waiting messages; CVxAbortException once the user asked to abort, and any
    // exception a handler kept.
    void PumpMessages();
    // For tests: the least time between two pumps on progress messages (10 ms unless set).
    void SetProgressPumpInterval(std::chrono::steady_clock::duration interval) { m_pumpInterval = interval; }
    // Joins the recordings of the parameters into the target's destination.
    virtual void RunJoin();

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    void OnTargetProgress(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);

    // Read by tests while the join runs.
    const CProgressCtrl& TotalProgress() const { return m_total; }
    const CProgressCtrl& CurrentProgress() const { return m_current; }

protected:
    LRESULT OnEndSessionMessage(WPARAM ending, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void RunSteps();
    void SetTitleSuffix(const CString& suffix);
    void SetBar(CProgressCtrl& bar, int upper, int position);
    void CopyRecording(int index);

    CProgressCtrl m_total;
    CProgressCtrl m_current;
    JoinParams* m_pParams = nullptr;
    RefPtr<CMMMediaSource> m_source;
    bool m_abortRequested = false;
    std::function<void()> m_atSessionEnd;
    std::chrono::steady_clock::duration m_pumpInterval = std::chrono::milliseconds(10);
    std::chrono::steady_clock::time_point m_lastPump;
};
