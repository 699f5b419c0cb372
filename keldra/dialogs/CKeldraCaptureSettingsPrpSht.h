// The "Capture Options" sheet: the General, Output Format, Audio and Drawing pages. The pages write
// every change into their models at once, so the sheet has no OK and no Apply button, only
// "&Close". It answers the pages that edit global hot keys whether a key is free on the others.
// The opener binds the source model to the first three pages and gives the global hot keys up
// while the sheet runs, so that the pages can take any key.
#pragma once

#include "CKeldraAppDrawingOptionsModel.h"
#include "CKeldraAudioDeviceOptionsPrpPg.h"
#include "CKeldraCompressorsOptionsPrpPg.h"
#include "CKeldraDrawingPadPropDlg.h"
#include "CKeldraGeneralOptionsPrpPg.h"
#include "CPropertySheet.h"
#include "IKeldraHotkeySheet.h"

class CKeldraCaptureSettingsPrpSht : public CPropertySheet, public IKeldraHotkeySheet
{
public:
    // The Drawing page edits the application's drawing options, which outlive the sheet.
    explicit CKeldraCaptureSettingsPrpSht(CKeldraAppDrawingOptionsModel& drawing, CWnd* pParentWnd = nullptr);

    CKeldraGeneralOptionsPrpPg& GetGeneralPage() { return m_generalPage; }
    CKeldraCompressorsOptionsPrpPg& GetCompressorsPage() { return m_compressorsPage; }
    CKeldraAudioDeviceOptionsPrpPg& GetAudioPage() { return m_audioPage; }
    CKeldraDrawingPadPropDlg& GetDrawingPage() { return m_drawingPage; }

    // Binds the source model to the General, Output Format and Audio pages.
    void SetSourceModel(CKeldraSourceModel* model);

    BOOL OnInitDialog() override;
    // FALSE when the key is the drawing key and another page proposes it, or a General page key
    // and a page other than General proposes it; the empty key is always free.
    BOOL IsHotkeyUnique(CPropertyPage* page, WORD key, WORD modifiers) override;

protected:
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CKeldraGeneralOptionsPrpPg m_generalPage;
    CKeldraCompressorsOptionsPrpPg m_compressorsPage;
    CKeldraAudioDeviceOptionsPrpPg m_audioPage;
    CKeldraDrawingPadPropDlg m_drawingPage;
};
