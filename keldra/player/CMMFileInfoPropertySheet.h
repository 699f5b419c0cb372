// The modal "File Information" sheet of one media file: what the file system and the toolkit's
// media information object report about it, on a General, a Video and an Audio page. Built on the
// stack and run with DoModal; a file the object cannot read ends the sheet with
// CVxHRFailedException out of DoModal, for the caller to report.
#pragma once

#include "CMMFileInfoAudioPropertyPage.h"
#include "CMMFileInfoGeneralPropertyPage.h"
#include "CMMFileInfoVideoPropertyPage.h"
#include "CPropertySheet.h"
#include "CString.h"

struct IVexoraMediaInfo;

class CMMFileInfoPropertySheet : public CPropertySheet
{
public:
    CMMFileInfoPropertySheet(const CString& file, CWnd* parent);

    // Hides OK and names Cancel "Close".
    BOOL OnInitDialog() override;

protected:
    // The values are read before the system sheet makes its first page, which shows them.
    LRESULT OnSheetInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ReadMediaInfo();
    void ReadVideoStream(IVexoraMediaInfo* info);
    void ReadAudioStream(IVexoraMediaInfo* info);
    void ReadFileFacts();

    CString m_file;
    CMMFileInfoGeneralPropertyPage m_general;
    CMMFileInfoVideoPropertyPage m_video;
    CMMFileInfoAudioPropertyPage m_audio;
};
