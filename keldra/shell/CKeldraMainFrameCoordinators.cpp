// The questions a start from the main window asks the user: what to do with an existing target
// file, whether to keep full interleaving, whether to round the capture size. The two warnings
// can be switched off with their check box, whatever the answer.
#include "CKeldraMainFrame.h"

#include "CKeldraApp.h"
#include "CVxOverwriteDlg.h"
#include "KeldraFrameTexts.h"
#include "KeldraValues.h"

namespace {

// Asks the warning when its flag is set; the flag then follows the check box. TRUE for Yes.
template <class Get, class Set>
BOOL AskUnlessSwitchedOff(KeldraFrameTextId text, Get get, Set set)
{
    CKeldraApp* app = KeldraGetApp();
    RefPtr<CKeldraAppSettingsModel> settings;
    if (app)
        app->GetSettingsModel(settings);
    if (!settings || !((*settings).*get)())
        return TRUE;
    BOOL checked = FALSE;
    const int answer = app->MessageBoxWithCheck(KeldraFrameText(text), &checked, TRUE, nullptr);
    ((*settings).*set)(!checked);
    return answer == KeldraCheckedMessageYes;
}

} // namespace

int CKeldraMainFrame::ConfirmOverwrite(const CString& targetPath, BOOL aviFlag)
{
    CString message;
    message.Format(KeldraFrameText(FrameTextFileExists), static_cast<LPCSTR>(targetPath));
    CString caption = KeldraFrameText(FrameTextOverwrite);
    CVxOverwriteDlg prompt(nullptr);
    prompt.SetTexts(caption, message);
    prompt.SetMode(aviFlag ? 2 : 1);
    ShowAndActivate();
    return static_cast<int>(prompt.DoModal()) & KeldraOverwriteAnswerMask;
}

int CKeldraMainFrame::ConfirmFullInterleave()
{
    const BOOL yes = AskUnlessSwitchedOff(FrameTextFullInterleave, &CKeldraAppSettingsModel::GetWarnFullInterleave,
                                          &CKeldraAppSettingsModel::SetWarnFullInterleave);
    return yes ? IKeldraInterleaveOptionsCoordinator::Start : IKeldraInterleaveOptionsCoordinator::Decline;
}

int CKeldraMainFrame::ConfirmRoundSourceBounds()
{
    const BOOL yes = AskUnlessSwitchedOff(FrameTextRoundSourceBounds, &CKeldraAppSettingsModel::GetWarnRoundToFour,
                                          &CKeldraAppSettingsModel::SetWarnRoundToFour);
    return yes ? IKeldraRoundSourceBoundsOptionsCoordinator::Round
               : IKeldraRoundSourceBoundsOptionsCoordinator::Decline;
}
