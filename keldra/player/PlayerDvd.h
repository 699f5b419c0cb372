// The disc object of the play control; a control playing no disc has none.
#pragma once

#include "ComPtr.h"
#include "VexoraCapture.h"

// The control's disc object; CVxNoInterfaceException (empty text) when it offers none.
ComPtr<IVexoraDvd> PlayerDvd(IVexoraPlayControl* control);
