#include "KeldraAppSettings.h"

#include "CKeldraApp.h"
#include "CVxException.h"

SmartPtr<CKeldraAppSettingsModel> KeldraRequireSettings()
{
    SmartPtr<CKeldraAppSettingsModel> settings;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetSettingsModel(settings);
    if (!settings)
        throw CVxException("");
    return settings;
}
