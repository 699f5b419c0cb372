/*
 * Fetches the settings model through the application object and turns its absence into an
 * exception, so the pointer returned is never null.
 */
#include "KeldraAppSettings.h"

#include "CKeldraApp.h"
#include "CVxException.h"

RefPtr<CKeldraAppSettingsModel> KeldraRequireSettings()
{
    RefPtr<CKeldraAppSettingsModel> settings;
    if (CKeldraApp* app = KeldraGetApp())
        app->GetSettingsModel(settings);
    if (!settings)
        throw CVxException("");
    return settings;
}
