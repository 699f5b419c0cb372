// IDispatch for a dual interface I whose type information lies in the type library embedded
// in the module's own file (resource 1 TYPELIB). The type information is loaded on first
// need and kept until the object is destroyed.
#pragma once

#include <streams.h>

template <class I, const IID* piid>
class CFilterDispatchImpl : public I
{
public:
    CFilterDispatchImpl() : m_pti(NULL) {}
    virtual ~CFilterDispatchImpl() { ReleaseTypeInfo(); }
    CFilterDispatchImpl(const CFilterDispatchImpl&) = delete;
    CFilterDispatchImpl& operator=(const CFilterDispatchImpl&) = delete;

    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        CheckPointer(pctinfo, E_POINTER);
        *pctinfo = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT itinfo, LCID, ITypeInfo** pptinfo) override
    {
        CheckPointer(pptinfo, E_POINTER);
        *pptinfo = NULL;
        if (itinfo != 0)
        {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        return GuardedCall([&]() -> HRESULT {
            const HRESULT hr = LoadTypeInfo();
            if (FAILED(hr))
            {
                return hr;
            }
            *pptinfo = m_pti;
            m_pti->AddRef();
            return S_OK;
        });
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgdispid) override
    {
        return GuardedCall([&]() -> HRESULT {
            const HRESULT hr = LoadTypeInfo();
            if (FAILED(hr))
            {
                return hr;
            }
            return m_pti->GetIDsOfNames(rgszNames, cNames, rgdispid);
        });
    }

    STDMETHODIMP Invoke(DISPID dispidMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pdispparams,
                        VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr) override
    {
        if (!IsEqualIID(riid, IID_NULL))
        {
            return DISP_E_UNKNOWNINTERFACE;
        }
        return GuardedCall([&]() -> HRESULT {
            const HRESULT hr = LoadTypeInfo();
            if (FAILED(hr))
            {
                return hr;
            }
            return m_pti->Invoke(static_cast<I*>(this), dispidMember, wFlags, pdispparams, pvarResult, pexcepinfo,
                                 puArgErr);
        });
    }

protected:
    // Loads the type information of I from the module's file once. Threads racing here each
    // load it; the first to store it wins and the others release theirs.
    HRESULT LoadTypeInfo()
    {
        if (m_pti != NULL)
        {
            return S_OK;
        }
        WCHAR path[MAX_PATH];
        const DWORD cch = GetModuleFileNameW(g_hInst, path, MAX_PATH);
        if (cch == 0 || cch >= MAX_PATH)
        {
            const DWORD err = GetLastError();
            return HRESULT_FROM_WIN32(err != ERROR_SUCCESS ? err : ERROR_FILENAME_EXCED_RANGE);
        }
        ITypeLib* ptl = NULL;
        HRESULT hr = LoadTypeLib(path, &ptl);
        if (FAILED(hr))
        {
            return hr;
        }
        ITypeInfo* pti = NULL;
        hr = ptl->GetTypeInfoOfGuid(*piid, &pti);
        ptl->Release();
        if (FAILED(hr))
        {
            return hr;
        }
        if (InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&m_pti), pti, NULL) != NULL)
        {
            pti->Release();
        }
        return S_OK;
    }

    void ReleaseTypeInfo()
    {
        ITypeInfo* pti =
            static_cast<ITypeInfo*>(InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&m_pti), NULL));
        if (pti != NULL)
        {
            pti->Release();
        }
    }

    ITypeInfo* volatile m_pti;
};
