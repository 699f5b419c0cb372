// The convert control's processor lists as the models use them. The caller keeps its reference
// to the control.
#pragma once

#include "CString.h"
#include "VexoraCapture.h"

// Puts the processor of that name, taken from the control's registered processors of the kind
// (0 audio, 1 video), into the selected list of the kind at the position (-1 appends). An empty
// name does nothing. CVxException with an empty text for another kind; CVxNoInterfaceException
// with an empty text when the processor is not installed or already sits at that position; a
// failed call of the control or a list is a CVxHRFailedException.
void AddConvertProcessor(IVexoraConvert* pControl, const CString& name, long position, long kind);
