// The play control's effect lists: for sound and for pictures, the processors registered in the
// toolkit's category of that kind and the chain selected to be inserted on the decoded path.
// Each list is made on first use and kept with the control, so a chain chosen while no medium
// is open is there at the next open.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "VexoraCapture.h"

enum class EffectKind
{
    Audio,
    Video
};

class CEffectChains
{
public:
    HRESULT Registered(EffectKind kind, IVexoraProcessorList** ppList);
    HRESULT Selected(EffectKind kind, IVexoraProcessorList** ppList);

private:
    // Hands out the list, making it first (a registered list of the category, or a selected list
    // without one).
    HRESULT Hand(ComPtr<IVexoraProcessorList>& list, const GUID* pCategory, IVexoraProcessorList** ppList);

    CCritSec m_cs;
    ComPtr<IVexoraProcessorList> m_registered[2];
    ComPtr<IVexoraProcessorList> m_selected[2];
};
