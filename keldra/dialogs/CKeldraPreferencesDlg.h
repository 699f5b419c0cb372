// The "Preferences" dialog: application-wide flags of the settings model, the worklist's
// add-captured-files flag, the start-in-wizard choice and the temporary folder. The values are
// copied in when it opens and written back only on OK; a folder of 260 characters or more is
// dropped silently. "Set association now" associates at once, whatever the dialog ends with.
#pragma once

#include "CDialog.h"
#include "CKeldraAppSettingsModel.h"
#include "CKeldraProjectModel.h"
#include "CVxBrowseDirEdit.h"
#include "IKeldraStartupChoices.h"
#include "RefPtr.h"

class CKeldraPreferencesDlg : public CDialog
{
public:
    // The title of the folder chooser.
    static const char kFolderChooserTitle[];
    // Longer folders are not stored.
    static constexpr int kMaxFolderLength = 259;

    CKeldraPreferencesDlg(CKeldraAppSettingsModel& settings, CKeldraProjectModel& worklist,
                          IKeldraStartupChoices& choices, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnSetAssociation();
    DECLARE_MESSAGE_MAP()

private:
    CKeldraAppSettingsModel& m_settings;
    CKeldraProjectModel& m_worklist;
    IKeldraStartupChoices& m_choices;
    CVxBrowseDirEdit m_folderEdit;
    CString m_folder;
    BOOL m_startInWizard = FALSE;
    BOOL m_showTrayIcon = FALSE;
    BOOL m_warnLargePreview = FALSE;
    BOOL m_warnFullInterleave = FALSE;
    BOOL m_notifyPreviewDisabled = FALSE;
    BOOL m_warnRoundToFour = FALSE;
    BOOL m_addCapturedFiles = FALSE;
    BOOL m_verifyAssociation = FALSE;
};
