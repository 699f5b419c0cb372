// What the player and the audio replacer tell the user after an open when the play control could
// not render a stream for want of a codec.
#pragma once

#include "CString.h"
#include "VexoraCapture.h"

// The dialog's own texts for the explanation.
struct PlayerUnrenderedStreamTexts
{
    // The subtype text the control reports when it knows of no missing codec.
    CString noSubtype;
    // The video codec's explanation with the four FOURCC letters (%c each), and without them. A
    // code whose bytes are not all printable shows in the letters' place as a hexadecimal number.
    CString videoCodecFourCC;
    CString videoCodec;
    CString audioCodec;
};

// The explanation for the control's unrendered streams (video before audio), empty when there is
// nothing to explain. A failing read of the control throws CVxHRFailedException.
CString UnrenderedStreamsText(IVexoraPlayControl* control, const PlayerUnrenderedStreamTexts& texts);
