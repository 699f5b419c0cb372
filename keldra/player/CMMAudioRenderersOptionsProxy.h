// The player's Audio Renderer choice over the play control's audio renderers.
#pragma once

#include "CMMRenderersOptionsProxy.h"
#include "CRefCountImpl.h"

class CMMAudioRenderersOptionsBase : public CMMRenderersOptionsProxy
{
protected:
    explicit CMMAudioRenderersOptionsBase(CMMPlayerDlg* dialog);
};

typedef stingray::foundation::CRefCountImpl<CMMAudioRenderersOptionsBase> CMMAudioRenderersOptionsProxy;
