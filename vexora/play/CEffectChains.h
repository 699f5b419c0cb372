// The play control's effect lists: for sound and for pictures, the processors registered in the
// toolkit's category of that kind and the chain selected to be inserted on the decoded path.
// Each list is made on first use and kept with the control, so a chain chosen while no medium
// is open is there at the next open. A selected entry's filter is made when it is first asked for
// (by kind: 256 + i for sound, 512 + i for pictures) and kept with the entry, so the settings it
// is given before an open are the ones that play.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "IEffectFilterSource.h"
#include "VexoraCapture.h"

class CProcessorList;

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
    // The filter of a selected entry by its kind number; E_INVALIDARG for another number or an
    // entry that is not there.
    HRESULT EffectFilter(long kind, IUnknown** ppFilter);
    // The toolkit's processor list behind a list these chains handed out.
    static CProcessorList* AsProcessorList(IVexoraProcessorList* pList);
    // Where the effects dialog of the kind takes a selected entry's filter from (by its index).
    IEffectFilterSource* FilterSource(EffectKind kind)
    {
        return kind == EffectKind::Audio ? &m_audioSource : &m_videoSource;
    }

private:
    // Hands out the list, making it first (a registered list of the category, or a selected list
    // without one).
    HRESULT Hand(ComPtr<IVexoraProcessorList>& list, const GUID* pCategory, IVexoraProcessorList** ppList);

    // A selected entry's filter by its index in one kind's chain.
    class CKindSource : public IEffectFilterSource
    {
    public:
        CKindSource(CEffectChains& chains, long firstKind) : m_chains(chains), m_firstKind(firstKind) {}
        HRESULT EffectFilter(long index, IUnknown** ppFilter) override
        {
            return m_chains.EffectFilter(m_firstKind + index, ppFilter);
        }

    private:
        CEffectChains& m_chains;
        const long m_firstKind;
    };

    CCritSec m_cs;
    CKindSource m_audioSource{*this, 256};
    CKindSource m_videoSource{*this, 512};
    ComPtr<IVexoraProcessorList> m_registered[2];
    ComPtr<IVexoraProcessorList> m_selected[2];
};
