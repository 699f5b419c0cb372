// Test-only: the toolkit's convert control and multi-stream source with a switch. Until `failing`
// is set every call goes to the real object; after it every call answers a failure and is noted in
// `failed`, in order. A failing State still tells a running control and a failing StreamCount two
// streams, so whoever finishes a run walks every step.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "CForwardingDispatch.h"
#include "VexoraCapture.h"

// Stands between code under test and two real COM objects, so that a test can let a run begin
// normally and then make the toolkit fail under it. Each override wraps its forwarding call in a
// lambda and hands it with its own name to Answer, which either runs it or notes the name and
// returns this code. The switch and the record belong to each double, so a test using both doubles
// sets two switches and reads two lists. Turning a switch on does not touch the real object, which
// stays in the state the last forwarded call left it in.
const HRESULT kScriptedFailure = E_FAIL;

// Holds what both doubles share. The interface and the address of its IID are template arguments,
// so each derived class only has to override the methods of its own interface.
template <class I, const IID* iid>
class SwitchableDouble : public CForwardingDispatch<I, iid>
{
public:
    explicit SwitchableDouble(I* pReal) : CForwardingDispatch<I, iid>(pReal) {}

    // The base answers first, so a request it recognises stays on the double. Only E_NOINTERFACE
    // goes on to the real object, and any other result is returned as it is. An interface obtained
    // from the real object bypasses the switch: calls on it neither fail nor get noted. This
    // method does not consult the switch either, so queries keep working after it is set.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        const HRESULT own = CForwardingDispatch<I, iid>::QueryInterface(riid, ppv);
        return own == E_NOINTERFACE ? this->m_real->QueryInterface(riid, ppv) : own;
    }

    // Read afresh on every call, so it can be set in the middle of a run and cleared again to
    // resume forwarding.
    bool failing = false;
    // Holds method names only, without arguments, and repeated calls give repeated entries.
    // Clearing the switch does not empty it.
    std::vector<std::string> failed;

protected:
    static const LONG kRunningState = 2;
    static const LONG kStreamCount = 2;

    // The lambdas capture by reference, which is sound because forward runs, if at all, before
    // this returns. While failing it is never run, so the real object sees nothing and output
    // parameters keep what the caller put in them, unless the override filled them beforehand.
    template <class Forward>
    HRESULT Answer(const char* name, Forward forward)
    {
        if (!failing)
        {
            return forward();
        }
        failed.push_back(name);
        return kScriptedFailure;
    }
};

class SwitchableConvert : public SwitchableDouble<IVexoraConvert, &IID_IVexoraConvert>
{
public:
    explicit SwitchableConvert(IVexoraConvert* pReal) : SwitchableDouble(pReal) {}

    HRESULT STDMETHODCALLTYPE put_CreationOption(LONG option) override
    {
        return Answer("put_CreationOption", [&] { return m_real->put_CreationOption(option); });
    }
    HRESULT STDMETHODCALLTYPE put_SourceFile(BSTR path) override
    {
        return Answer("put_SourceFile", [&] { return m_real->put_SourceFile(path); });
    }
    // On a scripted failure the BSTR pointer is left unwritten, so a caller that frees it
    // regardless must have set it to null first.
    HRESULT STDMETHODCALLTYPE get_SourceFile(BSTR* pPath) override
    {
        return Answer("get_SourceFile", [&] { return m_real->get_SourceFile(pPath); });
    }
    HRESULT STDMETHODCALLTYPE put_TargetFile(BSTR path) override
    {
        return Answer("put_TargetFile", [&] { return m_real->put_TargetFile(path); });
    }
    HRESULT STDMETHODCALLTYPE get_TargetFile(BSTR* pPath) override
    {
        return Answer("get_TargetFile", [&] { return m_real->get_TargetFile(pPath); });
    }
    HRESULT STDMETHODCALLTYPE put_TargetFormat(LONG format) override
    {
        return Answer("put_TargetFormat", [&] { return m_real->put_TargetFormat(format); });
    }
    HRESULT STDMETHODCALLTYPE get_TargetFormat(LONG* pFormat) override
    {
        return Answer("get_TargetFormat", [&] { return m_real->get_TargetFormat(pFormat); });
    }
    HRESULT STDMETHODCALLTYPE Start() override
    {
        return Answer("Start", [&] { return m_real->Start(); });
    }
    // While failing, the real control is not stopped. If it was running when the switch was set,
    // it gets no Stop through this double until the switch is cleared.
    HRESULT STDMETHODCALLTYPE Stop() override
    {
        return Answer("Stop", [&] { return m_real->Stop(); });
    }
    HRESULT STDMETHODCALLTYPE get_State(LONG* pState) override
    {
        // Written before Answer because Answer knows nothing of output parameters. The caller gets
        // E_FAIL and the value 2 together, so code that looks only at the state still goes on to
        // its stop steps. pState must not be null here.
        if (failing)
        {
            *pState = kRunningState;
        }
        return Answer("get_State", [&] { return m_real->get_State(pState); });
    }
    HRESULT STDMETHODCALLTYPE get_SourceDuration(double* pSeconds) override
    {
        return Answer("get_SourceDuration", [&] { return m_real->get_SourceDuration(pSeconds); });
    }
    HRESULT STDMETHODCALLTYPE get_StreamMask(LONG* pMask) override
    {
        return Answer("get_StreamMask", [&] { return m_real->get_StreamMask(pMask); });
    }
    HRESULT STDMETHODCALLTYPE ResetSource() override
    {
        return Answer("ResetSource", [&] { return m_real->ResetSource(); });
    }
    HRESULT STDMETHODCALLTYPE ResetTarget() override
    {
        return Answer("ResetTarget", [&] { return m_real->ResetTarget(); });
    }
    // While failing, the real control keeps the source object it already had, even when the caller
    // passes null to detach it.
    HRESULT STDMETHODCALLTYPE put_SourceObject(IUnknown* pSource) override
    {
        return Answer("put_SourceObject", [&] { return m_real->put_SourceObject(pSource); });
    }
    HRESULT STDMETHODCALLTYPE get_SourceObject(IUnknown** ppSource) override
    {
        return Answer("get_SourceObject", [&] { return m_real->get_SourceObject(ppSource); });
    }
    HRESULT STDMETHODCALLTYPE put_TargetObject(IUnknown* pTarget) override
    {
        return Answer("put_TargetObject", [&] { return m_real->put_TargetObject(pTarget); });
    }
    HRESULT STDMETHODCALLTYPE get_TargetObject(IUnknown** ppTarget) override
    {
        return Answer("get_TargetObject", [&] { return m_real->get_TargetObject(ppTarget); });
    }
    HRESULT STDMETHODCALLTYPE Reserved25() override
    {
        return Answer("Reserved25", [&] { return m_real->Reserved25(); });
    }
    HRESULT STDMETHODCALLTYPE get_RegisteredAudioProcessors(IVexoraProcessorList** ppList) override
    {
        return Answer("get_RegisteredAudioProcessors", [&] { return m_real->get_RegisteredAudioProcessors(ppList); });
    }
    HRESULT STDMETHODCALLTYPE get_RegisteredVideoProcessors(IVexoraProcessorList** ppList) override
    {
        return Answer("get_RegisteredVideoProcessors", [&] { return m_real->get_RegisteredVideoProcessors(ppList); });
    }
    HRESULT STDMETHODCALLTYPE get_SelectedAudioProcessors(IVexoraProcessorList** ppList) override
    {
        return Answer("get_SelectedAudioProcessors", [&] { return m_real->get_SelectedAudioProcessors(ppList); });
    }
    HRESULT STDMETHODCALLTYPE get_SelectedVideoProcessors(IVexoraProcessorList** ppList) override
    {
        return Answer("get_SelectedVideoProcessors", [&] { return m_real->get_SelectedVideoProcessors(ppList); });
    }
    HRESULT STDMETHODCALLTYPE get_ProcessorObject(LONG kind, IUnknown** ppObject) override
    {
        return Answer("get_ProcessorObject", [&] { return m_real->get_ProcessorObject(kind, ppObject); });
    }
    HRESULT STDMETHODCALLTYPE get_VideoCompressors(IVexoraProcessorList** ppList) override
    {
        return Answer("get_VideoCompressors", [&] { return m_real->get_VideoCompressors(ppList); });
    }
    HRESULT STDMETHODCALLTYPE get_AudioCompressors(IVexoraProcessorList** ppList) override
    {
        return Answer("get_AudioCompressors", [&] { return m_real->get_AudioCompressors(ppList); });
    }
    HRESULT STDMETHODCALLTYPE HasPropertyPage(LONG kind, VARIANT_BOOL* pHas) override
    {
        return Answer("HasPropertyPage", [&] { return m_real->HasPropertyPage(kind, pHas); });
    }
    HRESULT STDMETHODCALLTYPE ShowPropertyPage(LONG kind, LONG parentWindow) override
    {
        return Answer("ShowPropertyPage", [&] { return m_real->ShowPropertyPage(kind, parentWindow); });
    }
};

// Applies the same switch to the source that samples are pushed into. For example, a caller that
// reads the count while failing and then ends each stream leaves get_StreamCount, EndStream,
// EndStream in the record.
class SwitchableMultiStreamSource : public SwitchableDouble<IVexoraMultiStreamSource, &IID_IVexoraMultiStreamSource>
{
public:
    explicit SwitchableMultiStreamSource(IVexoraMultiStreamSource* pReal) : SwitchableDouble(pReal) {}

    HRESULT STDMETHODCALLTYPE get_StreamCount(LONG* pCount) override
    {
        // Without a count, a loop over the streams that started from zero would end at once and
        // its per-stream calls would never be noted. As with the state, the value arrives together
        // with a failure code.
        if (failing)
        {
            *pCount = kStreamCount;
        }
        return Answer("get_StreamCount", [&] { return m_real->get_StreamCount(pCount); });
    }
    HRESULT STDMETHODCALLTYPE put_StreamCount(LONG count) override
    {
        return Answer("put_StreamCount", [&] { return m_real->put_StreamCount(count); });
    }
    HRESULT STDMETHODCALLTYPE get_MediaType(LONG stream, IVexoraMediaType** ppType) override
    {
        return Answer("get_MediaType", [&] { return m_real->get_MediaType(stream, ppType); });
    }
    HRESULT STDMETHODCALLTYPE put_MediaType(LONG stream, IVexoraMediaType* pType) override
    {
        return Answer("put_MediaType", [&] { return m_real->put_MediaType(stream, pType); });
    }
    // A scripted failure returns at once without waiting for timeoutMs, and hands out no sample.
    HRESULT STDMETHODCALLTYPE GetBuffer(LONG stream, LONG timeoutMs, IVexoraSample** ppSample) override
    {
        return Answer("GetBuffer", [&] { return m_real->GetBuffer(stream, timeoutMs, ppSample); });
    }
    HRESULT STDMETHODCALLTYPE Deliver(LONG stream, IVexoraSample* pSample, LONG timeoutMs) override
    {
        return Answer("Deliver", [&] { return m_real->Deliver(stream, pSample, timeoutMs); });
    }
    // The stream number is not recorded, so ending streams 0 and 1 shows up as two equal entries,
    // and a test can check how many were ended but not which.
    HRESULT STDMETHODCALLTYPE EndStream(LONG stream, LONG timeoutMs) override
    {
        return Answer("EndStream", [&] { return m_real->EndStream(stream, timeoutMs); });
    }
};
