// The small modal prompt the audio replacer shows while it merges a narration into a video: it
// starts the merge as soon as it is shown, names the step being done, and cannot be cancelled.
// It ends with IDOK when the merge is done and with IDCANCEL when anything failed.
#pragma once

#include "CDialog.h"
#include "CString.h"
#include "ConversionRequest.h"

class CMMConversionPromptDlg : public CDialog
{
public:
    explicit CMMConversionPromptDlg(CWnd* parent);

    // The merge to run; not owned, it must outlive DoModal.
    void SetRequest(ConversionRequest* request);
    void SetTitle(const CString& title);
    // Repaints the prompt first, so the previous step shows while the merge is busy.
    void SetProgressText(const CString& text);

    // Dispatches the messages waiting on this thread, so that windows repaint while the merge
    // holds the thread.
    static void DispatchWaitingMessages();

protected:
    BOOL OnInitDialog() override;
    // Escape never ends the prompt: the merge ends it.
    void OnCancel() override;

private:
    LRESULT OnShowWindow(WPARAM show, LPARAM);
    LRESULT OnStartConversion(WPARAM, LPARAM);

    static const UINT s_startConversionMessage;

    CString m_progressText;
    CString m_title;
    ConversionRequest* m_request = nullptr;

    DECLARE_MESSAGE_MAP()
};
