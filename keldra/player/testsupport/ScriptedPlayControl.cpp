#include "ScriptedPlayControl.h"

#include <cstdio>

namespace {

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

HRESULT GiveText(BSTR* p, const std::wstring& text)
{
    if (!p)
        return E_POINTER;
    *p = SysAllocString(text.c_str());
    return *p ? S_OK : E_OUTOFMEMORY;
}

} // namespace

HRESULT ScriptedPlayControl::put_Source(BSTR source)
{
    char name[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, source, -1, name, sizeof(name), nullptr, nullptr);
    Call(std::string("Source ") + name);
    m_loaded = SUCCEEDED(sourceResult);
    if (m_loaded)
        state = 1;
    return sourceResult;
}

HRESULT ScriptedPlayControl::Reset()
{
    Call("Reset");
    m_loaded = false;
    state = 0;
    return S_OK;
}

HRESULT ScriptedPlayControl::Stop()
{
    Call("Stop");
    if (m_loaded)
        state = 1;
    return S_OK;
}

HRESULT ScriptedPlayControl::Run()
{
    Call("Run");
    if (SUCCEEDED(runResult) && m_loaded)
        state = 3;
    return runResult;
}

HRESULT ScriptedPlayControl::Pause()
{
    Call("Pause");
    if (m_loaded)
        state = 2;
    return S_OK;
}

HRESULT ScriptedPlayControl::put_CreationOption(long option)
{
    Call("CreationOption " + Number(option));
    return S_OK;
}

HRESULT ScriptedPlayControl::SetNotificationTarget(long window, long message)
{
    notificationWindow = window;
    notificationMessage = message;
    return S_OK;
}

HRESULT ScriptedPlayControl::put_LockWindowPos(VARIANT_BOOL lock)
{
    Call("LockWindowPos " + Number(lock));
    lockWindowPos = lock;
    return S_OK;
}

HRESULT ScriptedPlayControl::put_Position(double seconds)
{
    Call("Position " + Number(seconds));
    position = seconds;
    return S_OK;
}

HRESULT ScriptedPlayControl::get_Duration(double* p)
{
    if (!p)
        return E_POINTER;
    *p = SUCCEEDED(durationResult) ? duration : 0.0;
    return durationResult;
}

HRESULT ScriptedPlayControl::put_RelativePosition(long value)
{
    Call("RelativePosition " + Number(value));
    relativePosition = value;
    return S_OK;
}

HRESULT ScriptedPlayControl::GoToStart()
{
    Call("GoToStart");
    position = 0.0;
    return S_OK;
}

HRESULT ScriptedPlayControl::GoToEnd()
{
    Call("GoToEnd");
    position = duration;
    return S_OK;
}

HRESULT ScriptedPlayControl::StepForward()
{
    Call("StepForward");
    return S_OK;
}

HRESULT ScriptedPlayControl::StepBack()
{
    Call("StepBack");
    return S_OK;
}

HRESULT ScriptedPlayControl::HasSeekCapability(long flags, VARIANT_BOOL* p)
{
    if (FAILED(seekCapabilityResult))
    {
        Give(p, VARIANT_TRUE);
        return seekCapabilityResult;
    }
    return Give(p, (seekCapabilities & flags) == flags ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT ScriptedPlayControl::IsRateSupported(double rate, VARIANT_BOOL* p)
{
    return Give(p, rate >= slowestRate && rate <= fastestRate ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT ScriptedPlayControl::put_Rate(double rate)
{
    Call("Rate " + Number(rate));
    return S_OK;
}

HRESULT ScriptedPlayControl::put_Volume(long value)
{
    Call("Volume " + Number(value));
    volume = value;
    return S_OK;
}

HRESULT ScriptedPlayControl::put_Balance(long value)
{
    Call("Balance " + Number(value));
    balance = value;
    return S_OK;
}

HRESULT ScriptedPlayControl::get_Mute(VARIANT_BOOL* p)
{
    if (!p)
        return E_POINTER;
    *p = SUCCEEDED(muteResult) ? mute : VARIANT_FALSE;
    return muteResult;
}

HRESULT ScriptedPlayControl::put_Mute(VARIANT_BOOL muted)
{
    Call("Mute " + Number(muted));
    mute = muted;
    return S_OK;
}

HRESULT ScriptedPlayControl::get_Dvd(IVexoraDvd** pp)
{
    if (!dvd)
        return None(pp);
    dvd->AddRef();
    *pp = dvd;
    return S_OK;
}

HRESULT ScriptedPlayControl::put_DVSize(long size)
{
    Call("DVSize " + Number(size));
    dvSize = size;
    return S_OK;
}

HRESULT ScriptedPlayControl::put_DVKeepValue(long value)
{
    Call("DVKeepValue " + Number(value));
    return S_OK;
}

HRESULT ScriptedPlayControl::put_PlayOnce(VARIANT_BOOL once)
{
    Call("PlayOnce " + Number(once));
    playOnce = once;
    return S_OK;
}

HRESULT ScriptedPlayControl::get_UnrenderedVideoSubtype(BSTR* p)
{
    return GiveText(p, unrenderedVideoSubtype);
}

HRESULT ScriptedPlayControl::get_UnrenderedAudioSubtype(BSTR* p)
{
    return GiveText(p, unrenderedAudioSubtype);
}

HRESULT ScriptedPlayControl::Renderers(IVexoraRendererList** pp)
{
    if (!pp)
        return E_POINTER;
    *pp = &m_renderers;
    return S_OK;
}

HRESULT ScriptedRendererList::get_Count(long* p)
{
    if (!p)
        return E_POINTER;
    *p = 0;
    return S_OK;
}

HRESULT ScriptedRendererList::get_Item(long, IVexoraDeviceEntry** pp)
{
    if (!pp)
        return E_POINTER;
    *pp = nullptr;
    return E_INVALIDARG;
}

HRESULT ScriptedRendererList::get_SelectedIndex(long* p)
{
    if (!p)
        return E_POINTER;
    *p = -1;
    return S_OK;
}

HRESULT ScriptedDvd::get_ProhibitedOperations(long* p)
{
    ++maskReads;
    *p = prohibited;
    return S_OK;
}

HRESULT ScriptedDvd::get_Domain(long* p)
{
    *p = SUCCEEDED(domainResult) ? domain : 0;
    return domainResult;
}

HRESULT ScriptedDvd::ShowMenu(long menu)
{
    calls.push_back("ShowMenu " + Number(menu));
    return S_OK;
}

HRESULT ScriptedDvd::Resume()
{
    calls.push_back("Resume");
    return S_OK;
}

HRESULT ScriptedDvd::Back()
{
    calls.push_back("Back");
    return S_OK;
}

HRESULT ScriptedDvd::ChangeRegion(long ownerWindow)
{
    calls.push_back("ChangeRegion");
    regionOwner = ownerWindow;
    return changeRegionResult;
}

HRESULT ScriptedDvd::PreviousChapter()
{
    calls.push_back("PreviousChapter");
    return S_OK;
}

HRESULT ScriptedDvd::NextChapter()
{
    calls.push_back("NextChapter");
    return S_OK;
}

class ScriptedPlayControlRegistration::Factory final : public IClassFactory
{
public:
    explicit Factory(ScriptedPlayControl& control) : m_control(control) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
        {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_control.QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    ScriptedPlayControl& m_control;
    LONG m_refs = 1;
};

ScriptedPlayControlRegistration::ScriptedPlayControlRegistration(ScriptedPlayControl& control)
    : m_factory(new Factory(control))
{
    if (FAILED(CoRegisterClassObject(CLSID_VexoraPlay, m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie)))
        m_cookie = 0;
}

ScriptedPlayControlRegistration::~ScriptedPlayControlRegistration()
{
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
    m_factory->Release();
}
