// The "Source Options" dialog: how the capture filter treats a window source (which part, what
// to do when it is uncovered, closed or minimised, the fill colour, tracking), the capture frame
// rate with its PAL and NTSC presets, the cursor mode with the custom cursor's picture, and the
// application's two flags about selecting a source. Every change goes into the models at once;
// the dialog shows the model again after each of the filter's window option broadcasts.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "CDialog.h"
#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"
#include "CVxColorPreviewCtrl.h"
#include "CVxEditCtrl.h"
#include "CVxMenuButton.h"
#include "IVxOptionsProxy.h"

class CKeldraSourceScreenCaptureModel;

class CKeldraSourceOptionsDlg : public CDialog, public CKeldraDlg<CKeldraSourceModel>
{
public:
    // The spin's range, in whole frames per second.
    static constexpr int kMinSpinRate = 1;
    static constexpr int kMaxSpinRate = 30;
    static constexpr float kPalRate = 25.0f;
    static constexpr float kNtscRate = 29.97f;

    explicit CKeldraSourceOptionsDlg(CWnd* pParent = nullptr);
    ~CKeldraSourceOptionsDlg() override;

    // Throws CVxException with an empty text without a bound model; ends the dialog with
    // IDCANCEL when the cursor pictures cannot be made.
    BOOL OnInitDialog() override;
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

    // Whether a typed rate is a change of the current one: they differ in the hundredths.
    static bool DiffersInHundredths(double current, double typed);

protected:
    void OnListChanged(UINT id);
    void OnFrameRateKillFocus();
    void OnFrameRateSpin(NMHDR* pNMHDR, LRESULT* pResult);
    void OnPreset(UINT id);
    void OnFillColor();
    void OnTrackWindow();
    void OnSettingsFlag(UINT id);
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // An option list: its combo and the source model's proxy behind it.
    struct OptionList
    {
        int id;
        RefPtr<IVxOptionsProxy<long>> (*proxy)(const CKeldraSourceModel& model);
    };
    static const OptionList kLists[5];

    void OnWindowOptionsChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    BOOL CreateCursorImages();
    void FillLists();
    void FillCursorPictures();
    void UpdateControls();
    RefPtr<CKeldraSourceScreenCaptureModel> ScreenCapture() const;
    RefPtr<IVxOptionsProxy<long>> CursorPictures() const;
    // The rate written when it differs in the hundredths from the model's.
    void WriteFrameRate(double rate);
    // Runs a change; a refusal is shown (after "Can't set option.\n" when prefixed) and the
    // controls show the model again, so a refused value springs back.
    template <class Change>
    void WriteChange(Change change, bool withPrefix);

    CVxEditCtrl m_frameRate;
    CVxMenuButton m_presets;
    CVxColorPreviewCtrl m_fillSample;
    HIMAGELIST m_cursorImages = nullptr;
};
