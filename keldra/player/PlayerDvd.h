// The disc object of the play control; a control playing no disc has none.
#pragma once

#include "RefPtr.h"
#include "VexoraCapture.h"

// What a disc event notification (kind 4) points at: the event code and its first parameter.
struct PlayerDvdEvent
{
    long code;
    LONG_PTR parameter;
};

// The control's disc object; CVxNoInterfaceException (empty text) when it offers none.
RefPtr<IVexoraDvd> PlayerDvd(IVexoraPlayControl* control);
