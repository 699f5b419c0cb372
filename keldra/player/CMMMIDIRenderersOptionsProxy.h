// The player's MIDI Renderer choice over the play control's MIDI renderers.
#pragma once

#include "CMMRenderersOptionsProxy.h"
#include "CRefCountImpl.h"

class CMMMIDIRenderersOptionsBase : public CMMRenderersOptionsProxy
{
protected:
    explicit CMMMIDIRenderersOptionsBase(CMMPlayerDlg* dialog);
};

typedef stingray::foundation::CRefCountImpl<CMMMIDIRenderersOptionsBase> CMMMIDIRenderersOptionsProxy;
