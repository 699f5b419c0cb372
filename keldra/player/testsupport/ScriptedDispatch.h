// Test-only: what the doubles of the toolkit's dual interfaces share, the scripted ones here and
// the forwarding ones of the models' tests (CForwardingDispatch). The test owns the double (a
// member or a local), so the reference count only records balance for a test that checks it;
// QueryInterface answers IUnknown, IDispatch and the one interface `I` (named by `iid`), and
// IDispatch's own methods are not implemented: the program calls the interfaces' methods directly.
// A double derives from it and scripts the interface's own methods.
#pragma once

#include <windows.h>

#include <string>

template <class I, const IID* iid>
class ScriptedDispatch : public I
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == *iid)
        {
            *ppv = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }
    // The references taken by callers and not yet given back.
    LONG References() const { return m_refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    // The answers of a scripted method: a value; a value while the scripted result is a success,
    // else a cleared one, with the result either way; no object; a text the caller frees.
    template <class T, class V>
    static HRESULT Give(T* p, V value)
    {
        if (!p)
            return E_POINTER;
        *p = value;
        return S_OK;
    }
    template <class T>
    static HRESULT Answer(T* p, T value, HRESULT result)
    {
        if (!p)
            return E_POINTER;
        *p = SUCCEEDED(result) ? value : T();
        return result;
    }
    template <class T>
    static HRESULT None(T** pp)
    {
        if (!pp)
            return E_POINTER;
        *pp = nullptr;
        return E_NOINTERFACE;
    }
    static HRESULT GiveText(BSTR* p, const std::wstring& text)
    {
        if (!p)
            return E_POINTER;
        *p = SysAllocString(text.c_str());
        return *p ? S_OK : E_OUTOFMEMORY;
    }

private:
    volatile LONG m_refs = 0;
};
