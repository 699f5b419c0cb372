// The source model's preview: its window and the choices of its audio renderer and tap.
#include "CKeldraSourceModel.h"

#include "KeldraCaptureHelpers.h"
#include "KeldraSourceModelTexts.h"
#include "VxHResult.h"

namespace {
// Shared by all source models and NULL until the shell registers a window; StartPreview does
// nothing until then. Setting it does not move a preview that is already on.
HWND g_previewWindow = NULL;
} // namespace

void CKeldraSourceModel::SetPreviewWindow(HWND window)
{
    g_previewWindow = window;
}

HWND CKeldraSourceModel::GetPreviewWindow()
{
    return g_previewWindow;
}

void CKeldraSourceModel::FillAudioRenderers(IVxEnumeration<CString>& choices)
{
    choices.RemoveAll();
    // Without sound the list stays empty; not even the default renderer is offered.
    if (!IsAudioAvailable())
    {
        return;
    }
    RefPtr<CKeldraSpare> spare;
    m_services.GetSpare(spare);
    CStringArray names;
    CStringArray friendlyNames;
    const int count = ListCaptureAudioRenderers(spare->GetCaptureControl().Get(), names, friendlyNames);
    choices.Add(CString(), SourceTexts().GetString(DefaultRendererText));
    for (int i = 0; i < count; ++i)
    {
        choices.Add(names[i], friendlyNames[i]);
    }
}

void CKeldraSourceModel::FillPreviewTaps(IVxEnumeration<long>& choices)
{
    choices.RemoveAll();
    const BOOL video = HasVideoDevice();
    const BOOL audio = IsAudioAvailable();
    if (!video && !audio)
    {
        return;
    }
    // Video and audio together give 0, video alone 1, audio alone 2. The case with neither has
    // already returned above.
    const long streamChoice = video && audio ? 0 : (video ? 1 : 2);
    for (long tap = 0; tap < 3; ++tap)
    {
        VARIANT_BOOL available = VARIANT_FALSE;
        VxCheck(m_control->IsTapAvailable(streamChoice, tap, &available));
        if (available != VARIANT_FALSE)
        {
            // The text identifiers are computed, so the texts for taps 0, 1 and 2 must stay
            // consecutive and in this order, beginning at FirstTapText.
            choices.Add(tap, SourceTexts().GetString(FirstTapText + static_cast<int>(tap)));
        }
    }
}
