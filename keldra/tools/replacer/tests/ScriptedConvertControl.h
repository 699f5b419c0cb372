// Test-only: a convert control whose audio compressor list a test sets, for the choices the
// toolkit's real lists never offer (an entry without a name, a codec known to be unstable). It
// has a property page for its audio compressor while one is selected; the rest of the control
// is not offered. The test owns it; references are only counted.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedDispatch.h"
#include "VexoraCapture.h"

// One entry of a scripted list, named as the list's entries say.
class ScriptedDeviceEntry : public ScriptedDispatch<IVexoraDeviceEntry, &IID_IVexoraDeviceEntry>
{
public:
    ScriptedDeviceEntry(const std::wstring& name, const std::wstring& friendlyName)
        : m_name(name), m_friendlyName(friendlyName)
    {
    }

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* pName) override { return GiveText(pName, m_name); }
    HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR* pName) override { return GiveText(pName, m_friendlyName); }

private:
    std::wstring m_name;
    std::wstring m_friendlyName;
};

// A list of (name, friendly name) entries with a selection. Each entry it hands out is a new one
// that lives as long as the list, so a caller may hold it past a change of the entries.
class ScriptedProcessorList : public ScriptedDispatch<IVexoraProcessorList, &IID_IVexoraProcessorList>
{
public:
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    // Read by a test script on the driver thread while the dialog selects.
    std::atomic<long> selected{-1};

    HRESULT STDMETHODCALLTYPE get_Count(long* pCount) override;
    HRESULT STDMETHODCALLTYPE get_Item(long index, IVexoraDeviceEntry** ppEntry) override;
    HRESULT STDMETHODCALLTYPE get_SelectedIndex(long* pIndex) override;
    HRESULT STDMETHODCALLTYPE Find(BSTR, long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Select(long index) override;
    HRESULT STDMETHODCALLTYPE Refresh() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Insert(IVexoraDeviceEntry*, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveAt(long) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveAll() override { return E_NOTIMPL; }

private:
    std::deque<ScriptedDeviceEntry> m_handedOut;
};

class ScriptedConvertControl : public ScriptedDispatch<IVexoraConvert, &IID_IVexoraConvert>
{
public:
    ScriptedProcessorList videoCompressors;
    ScriptedProcessorList audioCompressors;

    HRESULT STDMETHODCALLTYPE put_CreationOption(long) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_SourceFile(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_SourceFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TargetFile(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TargetFormat(long) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetFormat(long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Start() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_State(long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_SourceDuration(double*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StreamMask(long*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResetSource() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResetTarget() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_SourceObject(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_SourceObject(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TargetObject(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetObject(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved25() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegisteredAudioProcessors(IVexoraProcessorList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegisteredVideoProcessors(IVexoraProcessorList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_SelectedAudioProcessors(IVexoraProcessorList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_SelectedVideoProcessors(IVexoraProcessorList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ProcessorObject(long, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_VideoCompressors(IVexoraProcessorList** ppList) override;
    HRESULT STDMETHODCALLTYPE get_AudioCompressors(IVexoraProcessorList** ppList) override;
    HRESULT STDMETHODCALLTYPE HasPropertyPage(long kind, VARIANT_BOOL* pHas) override;
    HRESULT STDMETHODCALLTYPE ShowPropertyPage(long, long) override { return E_NOTIMPL; }
};
