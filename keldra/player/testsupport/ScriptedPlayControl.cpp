/*
 * Logs playback calls in calls and moves state between 0, 1, 2 and 3, while the queries answer
 * from fields that a test sets. A successful put_Source sets m_loaded, and Stop, Run and Pause
 * change state only while it is set. A Run without a source is therefore logged and answered with
 * runResult but leaves state alone.
 */
#include "ScriptedPlayControl.h"

#include <cstdio>

// %g keeps six significant digits and drops trailing zeros: a rate of 1.0 is logged as "Rate 1",
// and 1234567 would read 1.23457e+06.
std::string ScriptedPlayControl::Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

HRESULT ScriptedPlayControl::put_Source(BSTR source)
{
    char name[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, source, -1, name, sizeof(name), nullptr, nullptr);
    Call(std::string("Source ") + name);
    // A failed source also marks an earlier one as unloaded, but state keeps its value until
    // Reset.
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

HRESULT ScriptedPlayControl::SetNotificationTarget(long window, long message)
{
    notificationWindow = window;
    notificationMessage = message;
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
    // Every requested flag must be present: with the default 0xF, flags 0x3 answer TRUE and 0x10
    // answers FALSE.
    return Give(p, (seekCapabilities & flags) == flags ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT ScriptedPlayControl::IsRateSupported(double rate, VARIANT_BOOL* p)
{
    return Give(p, rate >= slowestRate && rate <= fastestRate ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT ScriptedPlayControl::get_Dvd(IVexoraDvd** pp)
{
    if (!dvd)
        return None(pp);
    // This reference belongs to the caller, who releases it; the dvd member itself holds none.
    dvd->AddRef();
    *pp = dvd;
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

HRESULT ScriptedRendererList::get_Item(long, IVexoraDeviceEntry** pp)
{
    if (!pp)
        return E_POINTER;
    *pp = nullptr;
    // The collection's count is 0, so no index is valid.
    return E_INVALIDARG;
}

HRESULT ScriptedDvd::get_ProhibitedOperations(long* p)
{
    ++maskReads;
    *p = prohibited;
    return S_OK;
}

HRESULT ScriptedDvd::ChangeRegion(long ownerWindow)
{
    calls.push_back("ChangeRegion");
    regionOwner = ownerWindow;
    return changeRegionResult;
}
