// A dialog that shows a play control's picture gets the picture back when the dialog comes back
// from minimised: the player and the audio replacer keep theirs so.
// A window manager takes a minimised window's pixels and shows it again whole anew when it brings
// it back, some time after the window was told (its size's restore comes first, and a picture
// delivered then was lost). The platform's renderer draws a paused or held picture only as it
// arrives: so the dialog remembers it was minimised and, at its first paint once it is back, has
// every child painted (the renderer's window black among them), then lays its video out again,
// which delivers the picture anew.
#pragma once

#include "CWnd.h"

class PlayerRestoredPicture
{
public:
    // Told every WM_SIZE of the dialog.
    void Sized(UINT type);
    // Called at the dialog's WM_PAINT, after its own painting: TRUE once, at the first paint after
    // the dialog is back from minimised, when every child has been painted; the dialog then lays
    // its video out again.
    BOOL Painted(CWnd* dialog);

private:
    BOOL m_minimised = FALSE;
};
