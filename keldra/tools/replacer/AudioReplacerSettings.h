// What the replacer hands its Settings dialog: the two controls whose devices and compressors
// the dialog chooses directly, and the flag for warnings on unstable codecs, which comes back.
#pragma once

#include <windows.h>

#include "RefPtr.h"
#include "VexoraCapture.h"

struct AudioReplacerSettings
{
    // Records the narration.
    RefPtr<IVexoraCapture> capture;
    // Writes the merged file.
    RefPtr<IVexoraConvert> convert;
    BOOL showUnstableCodecWarning = TRUE;
};
