// The "Clipping" dialog: switches the capture filter's region on or off, edits its four edges in
// screen pixels and runs the filter's free-hand region tool, with the tool's own options one
// button away. Every change goes into the screen capture settings at once; the model clamps an
// edge against its partner and the source, and the dialog shows what the model holds after each
// of its area broadcasts.
#pragma once

#include "CDialog.h"
#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"
#include "CVxCheckableGroupBox.h"
#include "CVxValueCombo.h"

class CKeldraSourceScreenCaptureModel;

class CKeldraSourceAreaOptionsDlg : public CDialog, public CKeldraDlg<CKeldraSourceModel>
{
public:
    explicit CKeldraSourceAreaOptionsDlg(CWnd* pParent = nullptr);

    // Throws CVxException with an empty text without a bound model.
    BOOL OnInitDialog() override;
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

protected:
    void OnEnableClipping();
    void OnEdgeChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void OnFreehandTool();
    void OnToolOptions();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // One edge of the region: its entry, the model's getter and clamping setter, and its range
    // over the screen (from `lowest` to the screen's width or height less `belowScreen`).
    struct Edge
    {
        UINT id;
        CVxValueCombo CKeldraSourceAreaOptionsDlg::*entry;
        int (CKeldraSourceScreenCaptureModel::*get)() const;
        void (CKeldraSourceScreenCaptureModel::*set)(int value);
        int metric;
        int lowest;
        int belowScreen;
    };
    static const Edge kEdges[4];

    void OnAreaChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void UpdateControls();
    // The screen capture settings; CVxException with an empty text before the filter is attached.
    RefPtr<CKeldraSourceScreenCaptureModel> ScreenCapture() const;
    // A change written into the model; a refusal is shown and the controls show the model again.
    template <class Change>
    void WriteChange(Change change);
    // The main window shown, restored and in front again, the focus back on this dialog.
    void BringBack(CWnd& main);

    CVxCheckableGroupBox m_enable;
    CVxValueCombo m_left;
    CVxValueCombo m_right;
    CVxValueCombo m_top;
    CVxValueCombo m_bottom;
};
