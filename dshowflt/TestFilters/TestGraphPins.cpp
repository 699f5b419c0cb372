/*
 * Makes a filter from its factory function and finds its pins, by direction and position or by id.
 * References handed out belong to the caller, in a ComPtr or as a raw pointer.
 */
#include "TestGraphPins.h"

HRESULT CreateFilter(LPFNNewCOMObject create, ComPtr<IBaseFilter>& filter)
{
    HRESULT hr = S_OK;
    CUnknown* pUnk = create(NULL, &hr);
    if (pUnk == NULL)
    {
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    }
    if (FAILED(hr))
    {
        delete pUnk;
        return hr;
    }
    // The object starts with no references, so this one carries it through the query, and the
    // release below deletes it if the query failed.
    pUnk->NonDelegatingAddRef();
    hr = pUnk->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive()));
    pUnk->NonDelegatingRelease();
    return hr;
}

HRESULT FindPin(IBaseFilter* filter, PIN_DIRECTION dir, int n, ComPtr<IPin>& pin)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(pins.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    IPin* p = NULL;
    while (pins->Next(1, &p, NULL) == S_OK)
    {
        PIN_DIRECTION d;
        p->QueryDirection(&d);
        // n counts down on pins of the wanted direction only: with n = 1 the first match is
        // released and the second returned.
        if (d == dir && n-- == 0)
        {
            *pin.Receive() = p;
            return S_OK;
        }
        p->Release();
    }
    return VFW_E_NOT_FOUND;
}

IPin* FindPin(IBaseFilter* filter, const wchar_t* id)
{
    IPin* pPin = NULL;
    return SUCCEEDED(filter->FindPin(id, &pPin)) ? pPin : NULL;
}
