/*
 * Runs one merge inside a modal prompt and turns its outcome into IDOK or IDCANCEL. Being shown
 * posts a registered message, and its handler calls the merge on the same thread; the merge
 * reports back through SetProgressText, which dispatches waiting messages. SetRequest has to come
 * before the prompt is shown, or it ends with IDCANCEL.
 */
#include "CMMConversionPromptDlg.h"

#include "CMMNarrationMerge.h"
#include "CVxExceptionKinds.h"
#include "KeldraReplacerResources.h"

BEGIN_MESSAGE_MAP(CMMConversionPromptDlg, CDialog)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
    ON_REGISTERED_MESSAGE(s_startConversionMessage, OnStartConversion)
END_MESSAGE_MAP()

CMMConversionPromptDlg::CMMConversionPromptDlg(CWnd* parent) : CDialog(IDD_MMCONVERSION_PROMPT, parent)
{
}

void CMMConversionPromptDlg::SetRequest(ConversionRequest* request)
{
    m_request = request;
}

void CMMConversionPromptDlg::SetTitle(const CString& title)
{
    m_title = title;
    // Before the window exists the title is only stored, and OnInitDialog applies it.
    if (m_hWnd)
        SetWindowText(m_title);
}

void CMMConversionPromptDlg::SetProgressText(const CString& text)
{
    DispatchWaitingMessages();
    m_progressText = text;
    if (m_hWnd)
        SetDlgItemText(IDC_MMCONVERSION_PROMPT_TEXT, m_progressText);
}

void CMMConversionPromptDlg::DispatchWaitingMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // The quit request belongs to the loop that runs the program: left for it.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // Leaving at once is essential: the next PeekMessageA could fetch the reposted quit
            // again, and the loop would not end.
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

BOOL CMMConversionPromptDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    SetWindowText(m_title);
    return result;
}

void CMMConversionPromptDlg::OnCancel()
{
}

LRESULT CMMConversionPromptDlg::OnShowWindow(WPARAM show, LPARAM)
{
    const LRESULT result = Default();
    // Posted, not called, so that the handling of WM_SHOWWINDOW can return before the merge takes
    // over the thread.
    if (show)
        PostMessage(s_startConversionMessage, 0, 0);
    return result;
}

LRESULT CMMConversionPromptDlg::OnStartConversion(WPARAM, LPARAM)
{
    DispatchWaitingMessages();
    // Whatever stops the merge ends the prompt with IDCANCEL; the caller tells the user.
    try
    {
        if (!m_request || !m_request->owner)
            throw CVxNotInitializedException("");
        m_request->owner->MergeAudioAndVideo(m_request->video, m_request->audio, this);
        EndDialog(IDOK);
    }
    catch (...)
    {
        EndDialog(IDCANCEL);
    }
    return 0;
}
