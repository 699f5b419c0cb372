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
#include "CVxException.h"
#include "KeldraFrameErrorBox.h"
#include "KeldraFrameTexts.h"
#include "KeldraAudioReplacerRun.h"

namespace {

// Holds the preview while the replacer runs when the preview is on and the source has sound;
// tells the user once unless the notice was turned off. The hold ends with the holder.
void HoldPreviewForNarration(CKeldraSourceModel* source, CKeldraAppSettingsModel* settings,
                             RefPtr<CKeldraHoldPreview>& hold)
{
    if (!source)
        return;
    RefPtr<CKeldraSourcePreviewModel> preview = source->GetPreviewModel();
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
    RefPtr<CKeldraHoldPreview> hold;
    try
    {
        RefPtr<CKeldraAppSettingsModel> settings;
        if (CKeldraApp* app = KeldraGetApp())
            app->GetSettingsModel(settings);
        if (!settings)
            throw CVxException("");
        RunAudioReplacer(nullptr, *settings,
                         [&] { HoldPreviewForNarration(HasModel() ? GetModel() : nullptr, settings.Get(), hold); });
        hold.Reset();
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
}
