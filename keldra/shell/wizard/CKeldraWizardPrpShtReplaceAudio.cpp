// The wizard's Replace Audio tool: the audio replacer over the wizard, on the application's
// temporary folder with the remembered warning flag. The wizard holds no preview to switch off.
#include "CKeldraApp.h"
#include "CKeldraWizardPrpSht.h"
#include "CVxException.h"
#include "KeldraAudioReplacerRun.h"

void CKeldraWizardPrpSht::OnToolsReplaceAudio()
{
    RunReportingFailure([this] {
        RefPtr<CKeldraAppSettingsModel> settings;
        if (CKeldraApp* app = KeldraGetApp())
            app->GetSettingsModel(settings);
        if (!settings)
            throw CVxException("");
        RunAudioReplacer(this, *settings, [] {});
    });
}
