/*
 * Looks the name's extension up in the target format table and rewrites the name in place only
 * when no row claims it.
 */
#include "KeldraItemNames.h"

#include "CKeldraTargetFormats.h"
#include "CVxFileUtility.h"

void KeldraFixExtension(CString& name, const CString& defaultExtension)
{
    CVxFileUtility files;
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    if (formats->FindByExtension(files.GetExtension(name)) >= 0)
    {
        return;
    }
    CString extension(defaultExtension);
    if (extension.IsEmpty())
    {
        // The table supplies the fallback, so it follows the AVI row rather than a text fixed
        // here.
        CKeldraTargetFormat avi;
        formats->Lookup(avi, CKeldraTargetFormats::AviFormat);
        extension = avi.GetExtension(TRUE, TRUE);
    }
    name = files.ChangeExtension(name, extension);
}
