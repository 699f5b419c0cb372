// The frame's Replace Audio command: the audio replacer runs on the application's temporary
// folder with the remembered unstable-codec warning flag, while the capture preview is held off
// so that the narration can take the sound device. Nothing leaves the handler: a failure (a
// toolkit object the replacer cannot create, say) is told in the frame's error box and the
// preview comes back.
#include "CKeldraMainFrame.h"

#include "CCmdUI.h"
#include "CKeldraApp.h"
#include "CKeldraHoldPreview.h"
#include "CKeldraSourcePreviewModel.h"
#include "CMMAudioReplacerDlg.h"
#include "CVxException.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraFrameTexts.h"
#include "KeldraShellResources.h"
#include "SECFileSystem.h"

namespace {

// Holds the preview while the replacer runs when the preview is on and the source has sound;
// tells the user once unless the notice was turned off. The hold ends with the holder.
void HoldPreviewForNarration(CKeldraSourceModel* source, CKeldraAppSettingsModel* settings,
                             SmartPtr<CKeldraHoldPreview>& hold)
{
    if (!source)
        return;
    SmartPtr<CKeldraSourcePreviewModel> preview = source->GetPreviewModel();
    if (!preview || !preview->IsPreviewOn() || !source->IsAudioAvailable())
        return;
    preview->HoldPreview(hold);
    if (!settings || !settings->GetNotifyPreviewDisabled())
        return;
    BOOL checked = FALSE;
    KeldraGetApp()->MessageBoxWithCheck(KeldraFrameText(FrameTextPreviewOffForAudio), &checked, FALSE, nullptr);
    settings->SetNotifyPreviewDisabled(!checked);
}

} // namespace

void CKeldraMainFrame::OnToolsReplaceAudio()
{
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_KELDRA_REPLACE_AUDIO));
    SmartPtr<CKeldraHoldPreview> hold;
    try
    {
        SmartPtr<CKeldraAppSettingsModel> settings;
        if (CKeldraApp* app = KeldraGetApp())
            app->GetSettingsModel(settings);
        if (!settings)
            throw CVxException("");
        const CString folder = settings->GetTempFolder();
        SECFileSystem files;
        if (!files.FolderExists(folder))
            files.CreateFolder(folder);
        CMMAudioReplacerDlg replacer(nullptr, icon);
        replacer.SetTempFolder(folder);
        replacer.SetShowUnstableCodecWarning(settings->GetAudioReplacerSettings());
        HoldPreviewForNarration(HasModel() ? GetModel() : nullptr, settings.Get(), hold);
        replacer.DoModal();
        hold.Reset();
        settings->SetAudioReplacerSettings(replacer.GetShowUnstableCodecWarning());
    }
    catch (const CVxException& error)
    {
        hold.Reset();
        ShowFrameError(error.GetText(), FrameTextUnknownError);
    }
    catch (...)
    {
        hold.Reset();
        ShowFrameError(nullptr, FrameTextUnknownError);
    }
    if (icon)
        ::DestroyIcon(icon);
}

void CKeldraMainFrame::OnUpdateToolsReplaceAudio(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}
