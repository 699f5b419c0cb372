// Reference counting and interface lookup shared by every COM object of a filter module.
// Objects can be aggregated: the owner (outer unknown) receives the delegating IUnknown
// calls, and the object's own INonDelegatingUnknown answers for the inner object.
#pragma once

#include "BasePlatform.h"

struct INonDelegatingUnknown
{
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};
typedef INonDelegatingUnknown* PNDUNKNOWN;

// Counts the live objects of the module, so DllCanUnloadNow knows when it may unload.
class CBaseObject
{
public:
    explicit CBaseObject(LPCTSTR pName);
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject();

    static LONG ObjectsActive();

private:
    static volatile LONG m_cObjects;
};

class CUnknown : public INonDelegatingUnknown, public CBaseObject
{
public:
    CUnknown(LPCTSTR pName, LPUNKNOWN pUnk);
    CUnknown(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);

    // The object that receives the delegating IUnknown calls: the outer unknown when
    // aggregated, this object's non-delegating IUnknown otherwise.
    LPUNKNOWN GetOwner() const { return m_pUnknown; }

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

protected:
    volatile LONG m_cRef;

private:
    const LPUNKNOWN m_pUnknown;
};

// Hands out an interface pointer with one added reference.
HRESULT GetInterface(LPUNKNOWN pUnk, void** ppv);

// What a creation function returns for the object it made with new (std::nothrow) and the
// result its constructor left in *phr: NULL with E_OUTOFMEMORY when nothing was made, NULL when
// the constructor failed (the object is deleted), the object otherwise.
CUnknown* CreatedObject(CUnknown* pObject, HRESULT* phr);

// Signature of the creation functions listed in a module's factory template table.
typedef CUnknown*(CALLBACK* LPFNNewCOMObject)(LPUNKNOWN pUnkOuter, HRESULT* phr);
typedef void(CALLBACK* LPFNInitRoutine)(BOOL bLoading, const CLSID* rclsid);

// The delegating IUnknown of a class derived from CUnknown and from further interfaces.
#define DECLARE_IUNKNOWN                                                                                               \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override                                                      \
    {                                                                                                                  \
        return GetOwner()->QueryInterface(riid, ppv);                                                                  \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) AddRef() override                                                                             \
    {                                                                                                                  \
        return GetOwner()->AddRef();                                                                                   \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) Release() override                                                                            \
    {                                                                                                                  \
        return GetOwner()->Release();                                                                                  \
    }
