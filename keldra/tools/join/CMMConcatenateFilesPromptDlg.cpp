/*
 * Carries out one join on the calling thread, inside a modal run of its own. DoModal creates the
 * window and calls RunJoin, whose steps open the recordings in turn in m_source and copy their
 * samples into the target that GetModel returns. That target's progress messages come back through
 * the observer map and both move the bar and pump the queue. An abort travels as a flag that
 * PumpMessages turns into an exception, which unwinds the steps through RunJoin and DoModal. The
 * target must be attached before DoModal, since the failure path calls it without a null test.
 */
#include "CMMConcatenateFilesPromptDlg.h"

#include <memory>

#include "CDataExchange.h"
#include "CMMMediaSource.h"
#include "CMMMediaTargetProgressMessage.h"
#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "CWaitCursor.h"
#include "CWinThread.h"
#include "JoinToolkit.h"
#include "KeldraJoinResources.h"
#include "KfwCallbacks.h"

namespace {

enum PromptText
{
    kTitleText = 0,
    kSeparatorText = 1,
    kInitializingText = 2,
    kWorkingText = 3,
};

const CVxStringDepository& PromptTexts()
{
    static const CVxStringDepository texts{{kTitleText, "Join Files"},
                                           {kSeparatorText, " - "},
                                           {kInitializingText, "Initializing..."},
                                           {kWorkingText, "Working..."}};
    return texts;
}

const VXOBSERVERMAPENTRY kPromptObserverMap[] = {
    VX_OBSERVER_ENTRY(MediaTargetProgressMessageId, CMMConcatenateFilesPromptDlg, OnTargetProgress),
    VX_OBSERVER_MAP_END};

} // namespace

BEGIN_MESSAGE_MAP(CMMConcatenateFilesPromptDlg, CDialog)
    ON_MESSAGE(WM_ENDSESSION, OnEndSessionMessage)
END_MESSAGE_MAP()

CMMConcatenateFilesPromptDlg::CMMConcatenateFilesPromptDlg(CWnd* pParent)
    : CDialog(IDD_MM_CONCATENATE_FILES_PROMPT, pParent)
{
}

CMMConcatenateFilesPromptDlg::~CMMConcatenateFilesPromptDlg() = default;

void CMMConcatenateFilesPromptDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_MM_JOIN_CURRENT_PROGRESS, m_current);
    DDX_Control(pDX, IDC_MM_JOIN_TOTAL_PROGRESS, m_total);
}

INT_PTR CMMConcatenateFilesPromptDlg::DoModal()
{
    LPCDLGTEMPLATE dialogTemplate = FindTemplate();
    if (!dialogTemplate)
    {
        // Nothing has been created or disabled yet, so there is nothing to undo.
        return -1;
    }
    HWND owner = GetSafeOwner_(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    // An owner that was already disabled is left out, so the cleanup gives back only what this run
    // took.
    const bool disableOwner = owner && owner != ::GetDesktopWindow() && ::IsWindowEnabled(owner);
    if (disableOwner)
    {
        ::EnableWindow(owner, FALSE);
    }
    // Whatever ends the run, the window goes and the owner comes back.
    struct Cleanup
    {
        CMMConcatenateFilesPromptDlg* dialog;
        HWND owner;
        bool enableOwner;
        // The owner is enabled and activated before the window is destroyed; otherwise Windows
        // could hand the activation to another program's window.
        ~Cleanup()
        {
            if (dialog->m_hWnd)
            {
                dialog->ShowWindow(SW_HIDE);
            }
            if (enableOwner)
            {
                ::EnableWindow(owner, TRUE);
            }
            if (owner)
            {
                ::SetActiveWindow(owner);
            }
            if (dialog->m_hWnd)
            {
                ::DestroyWindow(dialog->m_hWnd);
            }
            if (dialog->m_hWnd)
            {
                dialog->Detach();
            }
            dialog->m_bContinueModal = false;
        }
    };

    // Exceptions kept by handlers while the join runs are this run's, not an outer loop's.
    kfw::ModalScope scope(nullptr, nullptr);
    m_nModalResult = -1;
    // Set before the window is created, so that a handler ending the dialog during creation is
    // still seen by the test below.
    m_bContinueModal = true;
    m_abortRequested = false;
    {
        // The inner block makes the cleanup run before the final rethrow, so an exception kept
        // while the window is destroyed finds the owner enabled.
        Cleanup cleanup{this, owner, disableOwner};
        if (CreateDlgIndirect(dialogTemplate, owner))
        {
            kfw::RethrowPendingException();
            if (m_bContinueModal)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                PumpMessages();
                RunJoin();
                // An abort or a failure leaves RunJoin by exception, so IDOK stands for a join
                // that ran to its end.
                m_nModalResult = IDOK;
            }
        }
    }
    kfw::RethrowPendingException();
    return m_nModalResult;
}

BOOL CMMConcatenateFilesPromptDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (CProgressCtrl* bar : {&m_total, &m_current})
    {
        bar->SetRange32(0, 0);
        bar->SetPos(0);
    }
    SetWindowText(PromptTexts().GetString(kTitleText));
    return TRUE;
}

void CMMConcatenateFilesPromptDlg::OnOK()
{
    m_abortRequested = true;
}

void CMMConcatenateFilesPromptDlg::OnCancel()
{
    m_abortRequested = true;
}

LRESULT CMMConcatenateFilesPromptDlg::OnEndSessionMessage(WPARAM ending, LPARAM)
{
    // The program ends once its windows have answered, the run still under this message: the
    // destination is closed and left as an abort leaves it now, since nothing of the run's own
    // unwinding may come. Should the program run on after all, the run ends as an abort.
    if (ending && GetModel())
    {
        // A zero "ending" means the session goes on, and the join with it. If the run unwinds
        // after this, RunJoin calls FinishJoin once more, so FinishJoin has to stand a second
        // call.
        m_abortRequested = true;
        GetModel()->FinishJoin();
        if (m_atSessionEnd)
            m_atSessionEnd();
    }
    return 0;
}

BOOL CMMConcatenateFilesPromptDlg::ContinueModal()
{
    return CDialog::ContinueModal() && !m_abortRequested;
}

void CMMConcatenateFilesPromptDlg::PumpMessages()
{
    // Taken at the start, so the pump's own length counts towards the interval: after a pump of 4
    // ms, with 10 ms set, the next one on progress may come 6 ms later.
    m_lastPump = std::chrono::steady_clock::now();
    MSG msg;
    // The null window takes the messages of every window on this thread, so the others keep
    // painting during the join.
    while (m_bContinueModal && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            // The quit request belongs to the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // Staying in the loop would fetch the reposted message again without end.
            break;
        }
        CWinThread* thread = AfxGetThread();
        const BOOL translated =
            thread ? thread->PreTranslateMessage(&msg) : CWinThread::WalkPreTranslateTree(nullptr, &msg);
        if (!translated)
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Tested before the abort flag, so a handler's failure wins over an abort asked for at the
        // same time.
        kfw::RethrowPendingException();
        if (m_abortRequested)
        {
            // Cleared before the throw, so that a pump reached during the unwinding does not raise
            // the same wish again.
            m_abortRequested = false;
            throw CVxAbortException("");
        }
    }
}

void CMMConcatenateFilesPromptDlg::SetTitleSuffix(const CString& suffix)
{
    // Painting needs the queue, hence the pumps around the change; either may throw. The suffix
    // "Working..." gives "Join Files - Working...", an empty one plain "Join Files".
    PumpMessages();
    CString title = PromptTexts().GetString(kTitleText);
    if (!suffix.IsEmpty())
    {
        title += PromptTexts().GetString(kSeparatorText);
        title += suffix;
    }
    SetWindowText(title);
    PumpMessages();
}

void CMMConcatenateFilesPromptDlg::SetBar(CProgressCtrl& bar, int upper, int position)
{
    // The range goes first because a progress control clamps a position to the range it has at
    // that moment.
    bar.SetRange32(0, upper);
    PumpMessages();
    bar.SetPos(position);
    PumpMessages();
}

void CMMConcatenateFilesPromptDlg::OnTargetProgress(stingray::foundation::ISubject*,
                                                    stingray::foundation::IMessage* message)
{
    // The cast holds because the observer map ties this handler to MediaTargetProgressMessageId
    // alone.
    const int seconds = static_cast<CMMMediaTargetProgressMessage*>(message)->GetSeconds();
    // The bar only moves forward, once per whole second: 7, 7, 6, 8 sets it to 7 and then to 8.
    if (seconds > m_current.GetPos())
    {
        m_current.SetPos(seconds);
    }
    // Abort is only noted while the queue is pumped, so no wish goes unseen between pumps.
    if (std::chrono::steady_clock::now() - m_lastPump >= m_pumpInterval)
    {
        PumpMessages();
    }
}

const VXOBSERVERMAPENTRY* CMMConcatenateFilesPromptDlg::GetObserverMap() const
{
    return kPromptObserverMap;
}

void CMMConcatenateFilesPromptDlg::RunJoin()
{
    try
    {
        RunSteps();
    }
    catch (...)
    {
        // The destination is closed with what was written; the caller reports the failure.
        GetModel()->FinishJoin();
        throw;
    }
}

void CMMConcatenateFilesPromptDlg::RunSteps()
{
    CWnd* abort = GetDlgItem(IDCANCEL);
    abort->EnableWindow(FALSE);
    SetTitleSuffix(PromptTexts().GetString(kInitializingText));
    // Thrown inside RunSteps, so RunJoin finishes the target here too; FinishJoin must therefore
    // cope with a join that never started.
    if (!m_pParams || m_pParams->sources.GetSize() < 2)
    {
        throw CVxInvalidArgumentException("");
    }
    const int count = static_cast<int>(m_pParams->sources.GetSize());
    CMMMediaTarget* target = GetModel();
    {
        CWaitCursor wait;
        // This bar counts recordings, not time: with three of them each moves it by a third,
        // however long it is.
        SetBar(m_total, count, 0);
        m_source = RefPtr<CMMMediaSource>(new CMMMediaSource());
        // Subtypes and resizing are settled before OpenSource, which builds the stream types and
        // starts the conversion. They stay in force for the later recordings, as the same source
        // object is used again.
        m_source->SetVideoSubtype(m_pParams->keepVideo ? kJoinNullSubtype : kJoinRgb24Subtype);
        m_source->SetAudioSubtype(m_pParams->keepAudio ? kJoinNullSubtype : kJoinPcmSubtype);
        if (m_pParams->resize)
        {
            m_source->AddResizeProcessor();
            m_source->SetResize(TRUE, m_pParams->width, m_pParams->height);
        }
        else
        {
            m_source->RemoveResizeProcessor();
        }
        m_source->OpenSource(m_pParams->sources[0]);
        // The destination's streams follow the first recording.
        const int streams = m_source->GetStreamCount();
        target->SetStreamCount(streams);
        for (int i = 0; i < streams; ++i)
        {
            target->SetStreamMediaType(i, m_source->GetStreamMediaType(i).Get());
        }
        target->StartJoin(*m_pParams);
    }
    abort->EnableWindow(TRUE);
    SetTitleSuffix(PromptTexts().GetString(kWorkingText));
    m_current.SetRange32(0, m_source->GetDuration());
    // The first recording is already open, so the loop below starts at 1.
    CopyRecording(0);
    for (int i = 1; i < count; ++i)
    {
        m_source->OpenSource(m_pParams->sources[i]);
        // The position must go back to 0, since OnTargetProgress ignores seconds that are not
        // above the current one.
        SetBar(m_current, m_source->GetDuration(), 0);
        CopyRecording(i);
    }
    SetTitleSuffix(CString());
    // Reached only when every recording was copied; the other ways out go through FinishJoin.
    target->CompleteJoin();
}

void CMMConcatenateFilesPromptDlg::CopyRecording(int index)
{
    CMMMediaTarget* target = GetModel();
    target->AdvanceOffset();
    // While CopyTo waits for a sample no progress message comes, so it is given the pump to call
    // itself.
    m_source->CopyTo(target, [this]() { PumpMessages(); });
    PumpMessages();
    m_total.SetPos(index + 1);
    PumpMessages();
}
