// The play control's property dialogs of the filters it plays through: the video decompressor
// (kind 5), the audio decompressor (kind 6) and the MPEG splitter (kind 7) of its graph, found by
// what their connected input carries, and a filter's pages shown in the toolkit's own frame (the
// platform's frame never applies a page's changes).
#pragma once

#include <streams.h>

#include "VexoraValues.h"

// The graph's filter of that kind; VFW_E_NOT_FOUND when no filter plays the part, E_INVALIDARG
// for another kind.
HRESULT FindFilterOfKind(IFilterGraph* pGraph, long kind, IBaseFilter** ppFilter);

// Whether the object names at least one property page.
bool HasFilterPages(IUnknown* pObject);

// Shows the object's pages modal to the owner until the user closes them; S_FALSE when it has
// none (nothing is shown).
HRESULT ShowFilterPages(IUnknown* pObject, HWND owner);

// The two above for the graph's filter of a kind: FALSE, or VFW_E_NOT_FOUND, without one.
HRESULT HasPagesOfKind(IFilterGraph* pGraph, long kind, BOOL* pHas);
HRESULT ShowPagesOfKind(IFilterGraph* pGraph, long kind, HWND owner);
