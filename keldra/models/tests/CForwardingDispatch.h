// What the tests' forwarding doubles share: the scripted doubles' IUnknown plumbing (references
// counted, QueryInterface for IUnknown, IDispatch and the one dual interface `I` named by `iid`),
// with IDispatch forwarded to the real object. A double derives from it and forwards the
// interface's own methods, each written once through KELDRA_FORWARD below.
#pragma once

#include <windows.h>

#include "RefPtr.h"
#include "ScriptedDispatch.h"

template <class I, const IID* iid>
class CForwardingDispatch : public ScriptedDispatch<I, iid>
{
public:
    explicit CForwardingDispatch(I* pReal) : m_real(pReal) {}
    virtual ~CForwardingDispatch() = default;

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

protected:
    RefPtr<I> m_real;
};

// One method of the interface forwarded to the real object: its name, its parameter list and the
// arguments passed on. A forwarding double lists its interface's methods through these, once each.
#define KELDRA_FORWARD(name, params, args)                                                                             \
    HRESULT STDMETHODCALLTYPE name params override                                                                     \
    {                                                                                                                  \
        return this->m_real->name args;                                                                                \
    }
// A property's get, put or both, by its name and the type of its value.
#define KELDRA_FORWARD_GET(name, type) KELDRA_FORWARD(get_##name, (type * pValue), (pValue))
#define KELDRA_FORWARD_PUT(name, type) KELDRA_FORWARD(put_##name, (type value), (value))
#define KELDRA_FORWARD_PROPERTY(name, type) KELDRA_FORWARD_GET(name, type) KELDRA_FORWARD_PUT(name, type)
// A slot the interface keeps for a method the program never calls.
#define KELDRA_FORWARD_RESERVED(number) KELDRA_FORWARD(Reserved##number, (), ())
