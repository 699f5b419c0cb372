// Test-only: a play control whose answers a test sets, registered in the test's apartment
// under the toolkit's class id so that the player creates it as it would the real one. It
// records the calls that change playback; a failure of one query can be scripted.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ScriptedDispatch.h"
#include "StandInClassFactory.h"
#include "VexoraCapture.h"

// An empty renderer collection: the platform lists no renderer of its kind, and only the
// default (-1) can be selected.
class ScriptedRendererList : public ScriptedDispatch<IVexoraRendererList, &IID_IVexoraRendererList>
{
public:
    HRESULT STDMETHODCALLTYPE get_Count(long* p) override { return Give(p, 0L); }
    HRESULT STDMETHODCALLTYPE get_Item(long, IVexoraDeviceEntry** pp) override;
    HRESULT STDMETHODCALLTYPE get_SelectedIndex(long* p) override { return Give(p, -1L); }
    HRESULT STDMETHODCALLTYPE Select(long index) override { return index == -1 ? S_OK : E_INVALIDARG; }
};

class ScriptedPlayControl : public ScriptedDispatch<IVexoraPlayControl, &IID_IVexoraPlayControl>
{
public:
    // Answers of the control.
    HRESULT sourceResult = S_OK;
    HRESULT durationResult = S_OK;
    HRESULT runResult = S_OK;
    long state = 0;
    double duration = 10.0;
    double position = 0.0;
    long relativePosition = 0;
    long seekCapabilities = 0xF;
    long rendered = 0x3;
    long unrendered = 0;
    std::wstring unrenderedVideoSubtype = L"00000000-0000-0000-0000-000000000000";
    std::wstring unrenderedAudioSubtype = L"00000000-0000-0000-0000-000000000000";
    long unrenderedFourCC = 0;
    VARIANT_BOOL playOnce = VARIANT_TRUE;
    long busy = 0;
    // The lock flag as the player last wrote it.
    VARIANT_BOOL lockWindowPos = VARIANT_FALSE;
    // A DV source, its playback size and the value the player carries across a size change.
    VARIANT_BOOL dvSource = VARIANT_FALSE;
    long dvSize = 0;
    long dvKeepValue = 0;
    long volume = 0;
    long balance = 0;
    VARIANT_BOOL mute = VARIANT_FALSE;
    HRESULT muteResult = S_OK;
    // The rates the control accepts.
    double slowestRate = 0.0;
    double fastestRate = 100.0;
    // A failing seek-capability query still writes TRUE, so that a reader that ignores the
    // result is caught.
    HRESULT seekCapabilityResult = S_OK;
    // The disc object the control offers (none when null; not owned).
    IVexoraDvd* dvd = nullptr;
    // What the player did: names of the calls that act, with their argument where one matters.
    std::vector<std::string> calls;
    long notificationWindow = 0;
    long notificationMessage = 0;

    // IDispatch: not offered.

    HRESULT STDMETHODCALLTYPE put_Source(BSTR source) override;
    HRESULT STDMETHODCALLTYPE get_Source(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE get_State(long* p) override { return Give(p, state); }
    HRESULT STDMETHODCALLTYPE put_CreationOption(long option) override { return Note("CreationOption", option); }
    HRESULT STDMETHODCALLTYPE SetNotificationTarget(long window, long message) override;
    HRESULT STDMETHODCALLTYPE get_HasOwnWindow(VARIANT_BOOL* p) override { return Give(p, VARIANT_FALSE); }
    HRESULT STDMETHODCALLTYPE put_VideoWindow(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_VideoWidth(long* p) override { return Give(p, 320L); }
    HRESULT STDMETHODCALLTYPE get_VideoHeight(long* p) override { return Give(p, 240L); }
    HRESULT STDMETHODCALLTYPE get_Stretch(VARIANT_BOOL* p) override { return Give(p, VARIANT_FALSE); }
    HRESULT STDMETHODCALLTYPE put_Stretch(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_LockWindowPos(VARIANT_BOOL* p) override { return Give(p, lockWindowPos); }
    HRESULT STDMETHODCALLTYPE put_LockWindowPos(VARIANT_BOOL lock) override
    {
        return Set("LockWindowPos", lockWindowPos, lock);
    }
    HRESULT STDMETHODCALLTYPE get_Position(double* p) override { return Give(p, position); }
    HRESULT STDMETHODCALLTYPE put_Position(double seconds) override { return Set("Position", position, seconds); }
    HRESULT STDMETHODCALLTYPE get_Duration(double* p) override { return Answer(p, duration, durationResult); }
    HRESULT STDMETHODCALLTYPE get_RelativePosition(long* p) override { return Give(p, relativePosition); }
    HRESULT STDMETHODCALLTYPE put_RelativePosition(long value) override
    {
        return Set("RelativePosition", relativePosition, value);
    }
    HRESULT STDMETHODCALLTYPE put_SelectionStart(double) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_SelectionEnd(double) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GoToStart() override;
    HRESULT STDMETHODCALLTYPE GoToEnd() override;
    HRESULT STDMETHODCALLTYPE StepForward() override;
    HRESULT STDMETHODCALLTYPE StepBack() override;
    HRESULT STDMETHODCALLTYPE HasSeekCapability(long flags, VARIANT_BOOL* p) override;
    HRESULT STDMETHODCALLTYPE IsRateSupported(double rate, VARIANT_BOOL* p) override;
    HRESULT STDMETHODCALLTYPE get_Rate(double* p) override { return Give(p, 1.0); }
    HRESULT STDMETHODCALLTYPE put_Rate(double rate) override { return Note("Rate", rate); }
    HRESULT STDMETHODCALLTYPE get_PlayOnce(VARIANT_BOOL* p) override { return Give(p, playOnce); }
    HRESULT STDMETHODCALLTYPE put_PlayOnce(VARIANT_BOOL once) override { return Set("PlayOnce", playOnce, once); }
    HRESULT STDMETHODCALLTYPE get_BusyValue(long* p) override { return Give(p, busy); }
    HRESULT STDMETHODCALLTYPE get_DVKeepValue(long* p) override { return Give(p, dvKeepValue); }
    HRESULT STDMETHODCALLTYPE put_DVKeepValue(long value) override { return Note("DVKeepValue", value); }
    HRESULT STDMETHODCALLTYPE get_Volume(long* p) override { return Give(p, volume); }
    HRESULT STDMETHODCALLTYPE put_Volume(long value) override { return Set("Volume", volume, value); }
    HRESULT STDMETHODCALLTYPE get_Balance(long* p) override { return Give(p, balance); }
    HRESULT STDMETHODCALLTYPE put_Balance(long value) override { return Set("Balance", balance, value); }
    HRESULT STDMETHODCALLTYPE get_Mute(VARIANT_BOOL* p) override { return Answer(p, mute, muteResult); }
    HRESULT STDMETHODCALLTYPE put_Mute(VARIANT_BOOL muted) override { return Set("Mute", mute, muted); }
    HRESULT STDMETHODCALLTYPE get_RenderedStreams(long* p) override { return Give(p, rendered); }
    HRESULT STDMETHODCALLTYPE get_UnrenderedStreams(long* p) override { return Give(p, unrendered); }
    HRESULT STDMETHODCALLTYPE get_UnrenderedVideoSubtype(BSTR* p) override;
    HRESULT STDMETHODCALLTYPE get_UnrenderedAudioSubtype(BSTR* p) override;
    HRESULT STDMETHODCALLTYPE get_UnrenderedVideoFourCC(long* p) override { return Give(p, unrenderedFourCC); }
    HRESULT STDMETHODCALLTYPE get_Captions(VARIANT_BOOL* p) override { return Give(p, VARIANT_FALSE); }
    HRESULT STDMETHODCALLTYPE put_Captions(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL* p) override { return Give(p, VARIANT_FALSE); }
    HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ToggleFullScreen() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_IsDVSource(VARIANT_BOOL* p) override { return Give(p, dvSource); }
    HRESULT STDMETHODCALLTYPE get_DVSize(long* p) override { return Give(p, dvSize); }
    HRESULT STDMETHODCALLTYPE put_DVSize(long size) override { return Set("DVSize", dvSize, size); }
    HRESULT STDMETHODCALLTYPE HasPropertyDialog(long, VARIANT_BOOL* p) override { return Give(p, VARIANT_FALSE); }
    // Records the kind; the pages themselves are the real control's.
    HRESULT STDMETHODCALLTYPE ShowPropertyDialog(long kind, long) override
    {
        Call("ShowPropertyDialog " + std::to_string(kind));
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_RegisteredAudioEffects(IVexoraProcessorList** pp) override { return None(pp); }
    HRESULT STDMETHODCALLTYPE get_RegisteredVideoEffects(IVexoraProcessorList** pp) override { return None(pp); }
    HRESULT STDMETHODCALLTYPE get_SelectedAudioEffects(IVexoraProcessorList** pp) override { return None(pp); }
    HRESULT STDMETHODCALLTYPE get_SelectedVideoEffects(IVexoraProcessorList** pp) override { return None(pp); }
    HRESULT STDMETHODCALLTYPE get_EffectFilter(long, IUnknown** pp) override { return None(pp); }
    HRESULT STDMETHODCALLTYPE get_AudioRenderers(IVexoraRendererList** pp) override { return Renderers(pp); }
    HRESULT STDMETHODCALLTYPE get_MidiRenderers(IVexoraRendererList** pp) override { return Renderers(pp); }
    HRESULT STDMETHODCALLTYPE get_Dvd(IVexoraDvd** pp) override;
    HRESULT STDMETHODCALLTYPE put_ReplacerSetting(long) override { return S_OK; }

private:
    void Call(const std::string& name) { calls.push_back(name); }
    // Records the call with its argument, which the control does not keep.
    HRESULT Note(const char* name, double value)
    {
        Call(std::string(name) + " " + Number(value));
        return S_OK;
    }
    // Records the call with its argument and keeps the argument as the control's value.
    template <class V>
    HRESULT Set(const char* name, V& field, V value)
    {
        field = value;
        return Note(name, value);
    }
    static std::string Number(double value);
    HRESULT Renderers(IVexoraRendererList** pp);

    bool m_loaded = false;
    ScriptedRendererList m_renderers;
};

// A disc object whose prohibited-operations mask and domain a test sets; it counts the mask's
// reads and records the operations it is asked for.
class ScriptedDvd : public ScriptedDispatch<IVexoraDvd, &IID_IVexoraDvd>
{
public:
    long prohibited = 0;
    int maskReads = 0;
    long domain = 4;
    HRESULT domainResult = S_OK;
    HRESULT changeRegionResult = S_OK;
    long regionOwner = 0;
    std::vector<std::string> calls;

    HRESULT STDMETHODCALLTYPE get_ProhibitedOperations(long* p) override;
    HRESULT STDMETHODCALLTYPE get_Domain(long* p) override { return Answer(p, domain, domainResult); }
    HRESULT STDMETHODCALLTYPE ShowMenu(long menu) override { return Act("ShowMenu " + std::to_string(menu)); }
    HRESULT STDMETHODCALLTYPE Resume() override { return Act("Resume"); }
    HRESULT STDMETHODCALLTYPE Back() override { return Act("Back"); }
    HRESULT STDMETHODCALLTYPE PreviousChapter() override { return Act("PreviousChapter"); }
    HRESULT STDMETHODCALLTYPE NextChapter() override { return Act("NextChapter"); }
    HRESULT STDMETHODCALLTYPE ChangeRegion(long ownerWindow) override;

private:
    HRESULT Act(const std::string& name)
    {
        calls.push_back(name);
        return S_OK;
    }
};

// Stands in for the toolkit's play control class, handing out the given control, while it lives
// (in the calling thread's apartment).
class ScriptedPlayControlRegistration : public StandInClassFactory
{
public:
    explicit ScriptedPlayControlRegistration(ScriptedPlayControl& control) : m_control(control)
    {
        StandIn(CLSID_VexoraPlay);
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
};
