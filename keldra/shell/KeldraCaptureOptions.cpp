/*
 * Runs the options sheet modally between giving up the hot keys and registering them again.
 */
#include "KeldraCaptureOptions.h"

#include "CKeldraApp.h"
#include "CKeldraCaptureSettingsPrpSht.h"

void RunKeldraCaptureOptions(CKeldraApp& app, CKeldraSourceModel& source)
{
    RefPtr<CKeldraAppDrawingOptionsModel> drawing;
    app.GetDrawingOptionsModel(drawing);
    CKeldraCaptureSettingsPrpSht sheet(*drawing.Get());
    sheet.SetSourceModel(&source);
    // Comes after the sheet is set up, so a failure while building it leaves the hot keys
    // registered.
    app.UnregisterHotkeys();
    try
    {
        sheet.DoModal();
    }
    catch (...)
    {
        app.RegisterHotkeys();
        throw;
    }
    app.RegisterHotkeys();
}
