/*
 * Carries one flag from the size message that minimises a dialog to the first paint that finds it
 * no longer iconic.
 */
#include "PlayerRestoredPicture.h"

void PlayerRestoredPicture::Sized(UINT type)
{
    if (type == SIZE_MINIMIZED)
        m_minimised = TRUE;
}

BOOL PlayerRestoredPicture::Painted(CWnd* dialog)
{
    if (!m_minimised || dialog->IsIconic())
        return FALSE;
    // Cleared before the redraw, which paints at once, so a paint nested in it returns FALSE here.
    m_minimised = FALSE;
    dialog->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}
