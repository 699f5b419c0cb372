/*
 * Puts a class object of its own in front of the toolkit's sample target, so that code creating
 * one by its class ID gets a target whose samples can be delayed. The factory fetches the real
 * class object first and is registered afterwards; it wraps the first target it creates and passes
 * later ones through untouched. The wrapper forwards its calls until the chosen sample arrives,
 * keeps that one back, and counts the waits that end without it in a counter the factory owns.
 */
#include "ScriptedSampleTarget.h"

#include <atomic>

#include "RefPtr.h"
#include "VexoraCapture.h"

namespace {

// A real sample target of which one sample arrives late. Interfaces other than its own are the
// real target's, so the convert control connects the real filter.
class HeldSampleTarget final : public IVexoraSampleTarget
{
public:
    HeldSampleTarget(IVexoraSampleTarget* inner, int heldSample, DWORD holdMs, std::atomic<int>* timedOut)
        : m_inner(inner), m_heldSample(heldSample), m_holdMs(holdMs), m_timedOut(timedOut)
    {
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        // These interfaces are answered by the wrapper itself; handing out the inner target for
        // them would let callers reach NextSample without the delay.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IVexoraSampleTarget)
        {
            *ppv = static_cast<IVexoraSampleTarget*>(this);
            AddRef();
            return S_OK;
        }
        return m_inner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* pCount) override
    {
        *pCount = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP put_AcceptedType(IVexoraMediaType* pType) override { return m_inner->put_AcceptedType(pType); }
    STDMETHODIMP get_AcceptedType(IVexoraMediaType** ppType) override { return m_inner->get_AcceptedType(ppType); }
    STDMETHODIMP get_ConnectedType(IVexoraMediaType** ppType) override { return m_inner->get_ConnectedType(ppType); }
    STDMETHODIMP NextSample(long timeoutMs, IVexoraSample** ppSample) override
    {
        if (!m_held)
        {
            const HRESULT hr = m_inner->NextSample(timeoutMs, ppSample);
            // Only calls that return S_OK count as samples; timeouts and errors go straight to the
            // caller. With m_heldSample 3, the first two samples pass and the third is moved into
            // m_held.
            if (hr != S_OK || ++m_taken != m_heldSample)
                return hr;
            *m_held.Receive() = *ppSample;
            *ppSample = NULL;
            // The clock starts when the sample arrives, and the same call goes on into the wait
            // below.
            m_releaseAt = GetTickCount() + m_holdMs;
        }
        // The held sample: the caller's wait ends empty-handed until its time has come.
        const DWORD left = m_releaseAt - GetTickCount();
        // With a hold of 500 ms and calls of 200 ms, the first two calls sleep 200 ms each and
        // time out; the third finds about 100 ms left, sleeps that long and delivers. The unsigned
        // subtraction stays right when the tick count wraps, and a time already past turns
        // negative in the cast.
        if (static_cast<long>(left) > timeoutMs)
        {
            Sleep(static_cast<DWORD>(timeoutMs));
            ++*m_timedOut;
            *ppSample = NULL;
            return VEXORA_E_TIMEOUT;
        }
        if (static_cast<long>(left) > 0)
            Sleep(left);
        *ppSample = m_held.Detach();
        // m_taken is at least 1 after any sample, so it never matches 0 and later samples pass
        // without delay.
        m_heldSample = 0;
        return S_OK;
    }

private:
    ~HeldSampleTarget() = default;

    std::atomic<ULONG> m_refs{1};
    RefPtr<IVexoraSampleTarget> m_inner;
    RefPtr<IVexoraSample> m_held;
    int m_heldSample;
    int m_taken = 0;
    DWORD m_holdMs;
    DWORD m_releaseAt = 0;
    std::atomic<int>* m_timedOut;
};

} // namespace

class SlowSampleTargets::Factory final : public IClassFactory
{
public:
    Factory(int heldSample, DWORD holdMs) : m_heldSample(heldSample), m_holdMs(holdMs)
    {
        // This must run before the constructor of SlowSampleTargets registers the factory, or the
        // lookup could find this factory instead of the real one.
        CoGetClassObject(CLSID_VexoraSampleTarget, CLSCTX_INPROC_SERVER, NULL, IID_IClassFactory,
                         reinterpret_cast<void**>(m_real.Receive()));
    }

    bool HasReal() const { return static_cast<bool>(m_real); }
    int TimedOut() const { return m_timedOut; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
        {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        *ppv = NULL;
        if (outer != NULL)
            return CLASS_E_NOAGGREGATION;
        RefPtr<IVexoraSampleTarget> inner;
        HRESULT hr = m_real->CreateInstance(NULL, IID_IVexoraSampleTarget, reinterpret_cast<void**>(inner.Receive()));
        if (FAILED(hr))
            return hr;
        // Counted only after the real target was created, so a failed attempt does not use up the
        // first place.
        if (m_created++ > 0)
            return inner->QueryInterface(riid, ppv);
        HeldSampleTarget* held = new HeldSampleTarget(inner.Get(), m_heldSample, m_holdMs, &m_timedOut);
        hr = held->QueryInterface(riid, ppv);
        // Drops the reference the wrapper was born with. After a successful query the caller holds
        // the only one; after a failed query this deletes the wrapper.
        held->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() = default;

    std::atomic<ULONG> m_refs{1};
    RefPtr<IClassFactory> m_real;
    int m_heldSample;
    DWORD m_holdMs;
    int m_created = 0;
    std::atomic<int> m_timedOut{0};
};

SlowSampleTargets::SlowSampleTargets(int heldSample, DWORD holdMs) : m_factory(new Factory(heldSample, holdMs))
{
    // Without the real class object, or if the registration fails, the cookie stays 0 and
    // Registered() tells the test so.
    if (!m_factory->HasReal() || FAILED(CoRegisterClassObject(CLSID_VexoraSampleTarget, m_factory, CLSCTX_INPROC_SERVER,
                                                              REGCLS_MULTIPLEUSE, &m_cookie)))
        m_cookie = 0;
}

SlowSampleTargets::~SlowSampleTargets()
{
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
    // COM keeps its own reference while the factory is registered, so this one is given up
    // separately.
    m_factory->Release();
}

int SlowSampleTargets::TimedOutWaits() const
{
    return m_factory->TimedOut();
}
