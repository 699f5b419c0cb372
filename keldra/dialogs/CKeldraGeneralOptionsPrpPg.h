// The "General" page of the capture options: the capture mode and the delay between frames of the
// stream model, the start delay, the start-up and notification flags of the settings, and the three
// capture hot keys. Every value but the hot keys is written at once; the hot keys are kept in the
// page until it is left or the sheet closed, checked against each other and the other pages'
// keys, and only then written.
#pragma once

#include <windows.h>

#include "CKeldraAppSettingsModel.h"
#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"
#include "CPropertyPage.h"
#include "CVxTimeMaskEdit.h"
#include "RefPtr.h"

class IKeldraHotkeySheet;

class CKeldraGeneralOptionsPrpPg : public CPropertyPage, public CKeldraDlg<CKeldraSourceModel>
{
public:
    // The three capture hot keys in the order the page's tables use.
    enum Hotkey
    {
        StartStopHotkey = 0,
        PauseResumeHotkey = 1,
        NextFrameHotkey = 2,
        HotkeyCount = 3
    };
    struct PendingHotkey
    {
        WORD key;
        WORD modifiers;
    };

    CKeldraGeneralOptionsPrpPg();

    // The sheet that answers whether a key is free on its other pages; without one every key is.
    void SetHotkeySheet(IKeldraHotkeySheet* sheet) { m_sheet = sheet; }
    // A hot key as the page holds it, not yet written.
    PendingHotkey GetPendingHotkey(Hotkey which) const { return m_pending[which]; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnQueryCancel() override;
    // TRUE, with the keys written, when the page may be left; else the offending key is cleared
    // and the page made active with its control focused.
    BOOL ValidateHotkeys();

protected:
    void OnModeChanged();
    void OnBeep();
    void OnMinimize();
    void OnActivate();
    void OnReport();
    void OnWait();
    void OnStartDelayEnded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFrameDelayEnded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnStartStopHotkeyChanged();
    void OnPauseResumeHotkeyChanged();
    void OnNextFrameHotkeyChanged();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateControls();
    RefPtr<CKeldraAppSettingsModel> Settings() const;
    // Writes a check box's state through the setter; a refusal is shown and the page re-read.
    void WriteFlag(int id, void (CKeldraAppSettingsModel::*setter)(BOOL));
    void OnHotkeyChanged(Hotkey which);

    CVxTimeMaskEdit m_startDelay;
    CVxTimeMaskEdit m_frameDelay;
    PendingHotkey m_pending[HotkeyCount];
    IKeldraHotkeySheet* m_sheet = nullptr;
};
