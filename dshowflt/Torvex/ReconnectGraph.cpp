#include "ReconnectGraph.h"

#include <stdlib.h>

namespace {

// The graph's state after waiting up to a second for a transition.
FILTER_STATE GraphState(IMediaControl* pControl)
{
    OAFilterState state = State_Stopped;
    pControl->GetState(1000, &state);
    return static_cast<FILTER_STATE>(state);
}

IBaseFilter* OwnerFilter(IPin* pPin)
{
    PIN_INFO info;
    if (FAILED(pPin->QueryPinInfo(&info)))
        return NULL;
    return info.pFilter; // the reference of the pin information
}

void ReleaseCounted(IUnknown** pp, BYTE* pCount)
{
    for (; *pCount > 0 && *pp != NULL; --*pCount)
        (*pp)->Release();
    *pp = NULL;
    *pCount = 0;
}

} // namespace

HRESULT BuildConnectionsArray(IPin* pOutputPin, tagConnection* pConnections, long capacity, long* pCount)
{
    if (pOutputPin == NULL || pConnections == NULL || pCount == NULL)
        return E_POINTER;
    if (capacity < 1)
        return E_INVALIDARG;
    tagConnection& entry = pConnections[0];
    entry.pFilter = OwnerFilter(pOutputPin);
    if (entry.pFilter == NULL)
        return E_FAIL;
    entry.ucFilterRelCount = 1;
    entry.pOutputPin = pOutputPin;
    entry.ucOutputPinRelCount = 0;
    *pCount = 1;
    IPin* pConnectedTo = NULL;
    if (FAILED(pOutputPin->ConnectedTo(&pConnectedTo)) || pConnectedTo == NULL)
    {
        CleanAfterReconnection(pConnections, 1);
        return S_OK;
    }
    entry.pConnectedTo = pConnectedTo;
    entry.ucConnectedToRelCount = 1;
    entry.pConnectedToFilter = OwnerFilter(pConnectedTo);
    entry.ucConnectedToFilterRelCount = entry.pConnectedToFilter != NULL ? 1 : 0;
    if (entry.pConnectedToFilter == NULL)
        return S_OK;
    return EnumPinConnections(entry.pConnectedToFilter, pConnections, capacity, pCount);
}

HRESULT EnumPinConnections(IBaseFilter* pFilter, tagConnection* pConnections, long capacity, long* pCount)
{
    if (pFilter == NULL || pConnections == NULL || pCount == NULL)
        return E_POINTER;
    IEnumPins* pEnum = NULL;
    HRESULT hr = pFilter->EnumPins(&pEnum);
    if (FAILED(hr))
        return hr;
    for (;;)
    {
        IPin* pPin = NULL;
        hr = pEnum->Next(1, &pPin, NULL);
        if (hr == VFW_E_ENUM_OUT_OF_SYNC)
        {
            pEnum->Reset();
            continue;
        }
        if (hr != S_OK)
            break;
        PIN_DIRECTION dir = PINDIR_INPUT;
        pPin->QueryDirection(&dir);
        IPin* pConnectedTo = NULL;
        if (dir == PINDIR_INPUT || FAILED(pPin->ConnectedTo(&pConnectedTo)) || pConnectedTo == NULL)
        {
            pPin->Release();
            continue;
        }
        // The array is full: further connections are not recorded.
        if (*pCount >= capacity)
        {
            pConnectedTo->Release();
            pPin->Release();
            break;
        }
        tagConnection& entry = pConnections[*pCount];
        entry.pOutputPin = pPin;
        entry.ucOutputPinRelCount = 1;
        entry.pConnectedTo = pConnectedTo;
        entry.ucConnectedToRelCount = 1;
        entry.pConnectedToFilter = OwnerFilter(pConnectedTo);
        entry.ucConnectedToFilterRelCount = entry.pConnectedToFilter != NULL ? 1 : 0;
        ++*pCount;
        if (entry.pConnectedToFilter != NULL)
            EnumPinConnections(entry.pConnectedToFilter, pConnections, capacity, pCount);
    }
    pEnum->Release();
    return S_OK;
}

HRESULT ConnectPins(IGraphBuilder* pGraphBuilder, const AM_MEDIA_TYPE* pmt, tagConnection* pConnections, long count)
{
    if (pGraphBuilder == NULL || pmt == NULL || pConnections == NULL)
        return E_POINTER;
    if (count < 1)
        return E_INVALIDARG;
    // The further connections are re-made as well as they go; the pin's own connection is the
    // one the change is about, so its failure (the direct attempt's reason) is the result.
    HRESULT hrFirst = S_OK;
    for (long i = 0; i < count; ++i)
    {
        tagConnection& entry = pConnections[i];
        if (entry.pOutputPin == NULL || entry.pConnectedTo == NULL)
            continue;
        const HRESULT hr = pGraphBuilder->ConnectDirect(entry.pOutputPin, entry.pConnectedTo, i == 0 ? pmt : NULL);
        if (SUCCEEDED(hr))
            continue;
        if (FAILED(pGraphBuilder->Connect(entry.pOutputPin, entry.pConnectedTo)) && i == 0)
            hrFirst = hr;
    }
    return hrFirst;
}

HRESULT CleanAfterReconnection(tagConnection* pConnections, long count)
{
    if (pConnections == NULL)
        return E_POINTER;
    for (long i = 0; i < count; ++i)
    {
        tagConnection& e = pConnections[i];
        ReleaseCounted(reinterpret_cast<IUnknown**>(&e.pFilter), &e.ucFilterRelCount);
        ReleaseCounted(reinterpret_cast<IUnknown**>(&e.pOutputPin), &e.ucOutputPinRelCount);
        ReleaseCounted(reinterpret_cast<IUnknown**>(&e.pConnectedTo), &e.ucConnectedToRelCount);
        ReleaseCounted(reinterpret_cast<IUnknown**>(&e.pConnectedToFilter), &e.ucConnectedToFilterRelCount);
    }
    return S_OK;
}

HRESULT DestroyConnections(tagConnection* pConnections, long count)
{
    if (pConnections == NULL)
        return E_POINTER;
    if (count < 1)
        return E_INVALIDARG;
    for (long i = 0; i < count; ++i)
    {
        if (pConnections[i].pOutputPin != NULL && pConnections[i].pConnectedTo != NULL)
        {
            pConnections[i].pOutputPin->Disconnect();
            pConnections[i].pConnectedTo->Disconnect();
        }
    }
    return S_OK;
}

HRESULT KChangeMT(IGraphBuilder* pGraphBuilder, IPin* pOutputPin, const AM_MEDIA_TYPE* pmt, BOOL bRestart)
{
    if (pGraphBuilder == NULL || pOutputPin == NULL)
        return E_POINTER;
    IMediaControl* pControl = NULL;
    if (FAILED(pGraphBuilder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl))))
        return E_NOINTERFACE;
    BOOL restart = bRestart;
    const FILTER_STATE before = GraphState(pControl);
    if (before != State_Stopped)
    {
        pControl->Stop();
        if (before == State_Running)
            restart = TRUE;
    }
    if (GraphState(pControl) != State_Stopped)
    {
        pControl->Release();
        return VFW_E_NOT_STOPPED;
    }
    tagConnection* pConnections = static_cast<tagConnection*>(calloc(KMAX_CONNECTIONS, sizeof(tagConnection)));
    if (pConnections == NULL)
    {
        if (restart)
            pControl->Run();
        pControl->Release();
        return E_FAIL;
    }
    long count = 0;
    HRESULT hr = BuildConnectionsArray(pOutputPin, pConnections, KMAX_CONNECTIONS, &count);
    if (SUCCEEDED(hr))
    {
        DestroyConnections(pConnections, count);
        hr = ConnectPins(pGraphBuilder, pmt, pConnections, count);
        if (restart && SUCCEEDED(hr))
            pControl->Run();
    }
    CleanAfterReconnection(pConnections, count);
    free(pConnections);
    pControl->Release();
    return hr;
}

void ShowReconnectFailure(HRESULT hr)
{
    if (hr == VFW_E_TYPE_NOT_ACCEPTED)
        KovaMessageBox(
            NULL, "The down stream filter refused the change.\rYou can try changing the display mode to 24 or 32-bit",
            "Fail", MB_OK | MB_TASKMODAL);
    else
        KovaMessageBox(NULL, "The requested change has failed\rYou can try changing the display mode to 24 or 32-bit",
                       "Error", MB_OK | MB_TASKMODAL);
}
