// The "Capturing Report" shown after a recording: the file and its figures, Play in the media
// player, "Set as Target frame rate", which copies the realised rate into the capture filter's
// frame rate, and Help on the dialog. The caller fills the record, may bind the source model
// (without one the frame-rate button stays disabled) and runs the dialog modally.
#pragma once

#include "CAPTURINGREPORTINFO.h"
#include "CDialog.h"
#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"
#include "CString.h"

class IKeldraAppServices;

class CKeldraCapturingReportDlg : public CDialog, public CKeldraDlg<CKeldraSourceModel>
{
public:
    // The services give the player its remembered values and the play-full-screen setting.
    explicit CKeldraCapturingReportDlg(IKeldraAppServices& services, CWnd* pParent = nullptr);

    // The record must outlive the dialog; a null record throws CVxInvalidArgumentException.
    void SetReportInfo(CAPTURINGREPORTINFO* info);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnPlay();
    void OnSetTargetFrameRate();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void FillFigures();
    void ShowNotAvailable();
    void PlayFile();

    IKeldraAppServices& m_services;
    CAPTURINGREPORTINFO* m_info = nullptr;
    CString m_file;
    CString m_size;
    CString m_dataRate;
    CString m_frames;
    CString m_dropped;
    CString m_elapsed;
    CString m_targetRate;
    CString m_realisedRate;
    CString m_note;
};
