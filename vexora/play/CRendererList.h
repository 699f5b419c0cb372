// A renderer collection of the play control: the entries of one renderer category (audio or
// MIDI), read when first asked for, and the entry chosen for the next open.
// Select(-1) chooses the category's default renderer, which is also the choice when the list is
// built. Selecting only records the choice: the renderer is made when a medium is opened, since
// a renderer held between opens would keep its device busy.
#pragma once

#include <streams.h>

#include <vector>

#include "CFilterDispatchImpl.h"
#include "CategoryMonikers.h"
#include "VexoraCapture.h"

class CRendererList : public CUnknown, public CFilterDispatchImpl<IVexoraRendererList, &IID_IVexoraRendererList>
{
public:
    // The entries of `category`; `defaultRenderer` is the class made while none is selected.
    CRendererList(REFCLSID category, REFCLSID defaultRenderer);

    // The lists of the platform's audio renderer and MIDI renderer categories.
    static CRendererList* NewAudioList();
    static CRendererList* NewMidiList();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Count(long* pCount) override;
    STDMETHODIMP get_Item(long index, IVexoraDeviceEntry** ppEntry) override;
    STDMETHODIMP get_SelectedIndex(long* pIndex) override;
    STDMETHODIMP Select(long index) override;

    // The filter of the selected entry, or of the default renderer while none is selected: what
    // the control adds to its graph at open.
    HRESULT CreateSelectedRenderer(IBaseFilter** ppFilter);

private:
    // Under the lock: reads the category the first time it is asked.
    void EnsureFilled();

    const CLSID m_category;
    const CLSID m_defaultRenderer;
    CCritSec m_cs;
    bool m_filled;
    std::vector<CategoryMoniker> m_entries;
    long m_selected;
};
