// What the tests' forwarding doubles share: reference counting like a COM object, answers for
// IUnknown, IDispatch and the one dual interface `I` (named by `iid`), and IDispatch forwarded
// to the real object. A double derives from it and forwards the interface's own methods.
#pragma once

#include <windows.h>

#include "RefPtr.h"

template <class I, const IID* iid>
class CForwardingDispatch : public I
{
public:
    explicit CForwardingDispatch(I* pReal) : m_real(pReal) {}
    virtual ~CForwardingDispatch() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
        {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == *iid)
        {
            *ppv = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pCount) override { return m_real->GetTypeInfoCount(pCount); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** ppInfo) override
    {
        return m_real->GetTypeInfo(index, lcid, ppInfo);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override
    {
        return m_real->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT* argError) override
    {
        return m_real->Invoke(id, riid, lcid, flags, params, result, info, argError);
    }

    I* Real() const { return m_real.Get(); }
    // The references taken by callers and not yet given back.
    LONG References() const { return m_refs; }

protected:
    RefPtr<I> m_real;

private:
    volatile LONG m_refs = 0;
};
