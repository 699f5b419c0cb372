// The wizard's Target page: the file to record to, with a browse button offering the target
// formats, Play and Speedup Capturing. The path is the page's own until a recording starts; each
// commit, Play and Speedup works on a fresh worklist item of the path that is never added to the
// worklist, so a file already on disk is never renamed from here.
#pragma once

#include "CPropertyPage.h"
#include "CString.h"
#include "CVxBrowseFileEdit.h"
#include "CVxFileUtility.h"
#include "RefPtr.h"

class CKeldraItemModel;
class CKeldraWizardPrpSht;

class CKeldraWizardOptionsPrpPg : public CPropertyPage
{
public:
    explicit CKeldraWizardOptionsPrpPg(CKeldraWizardPrpSht& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void SetPath(const CString& path);
    const CString& GetPath() const { return m_path; }
    // Puts the AVI extension on a path whose extension no target format uses; an invalid name
    // leaves the path as it is.
    void CommitPath();

protected:
    void OnPathChanged();
    void OnPathLeft();
    void OnPlay();
    void OnSpeedup();
    DECLARE_MESSAGE_MAP()

private:
    // A worklist item of the path's folder and name, not in the worklist.
    RefPtr<CKeldraItemModel> MakeTemporaryItem() const;
    // Play and Speedup follow the path: both off for none, Speedup only for the AVI format.
    void UpdateButtons();

    CKeldraWizardPrpSht& m_sheet;
    CVxBrowseFileEdit m_fileEdit;
    CString m_path;
    CVxFileUtility m_files;
    bool m_inPathChange = false;
};
