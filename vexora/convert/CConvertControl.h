// The toolkit's convert control: reads a source file through the toolkit's source filter, or a
// multi-stream source object, into its target object (a sample target or a multi-stream target),
// decoded to what the target accepts, with the selected
// audio or video processors on the decoded path. It holds the registered and selected processor
// lists of both kinds; a selected processor's filter is made when first asked for, so its
// settings given before Start are the ones that run.
#pragma once

#include <streams.h>

#include <string>

#include "CConvertGraph.h"
#include "CFilterDispatchImpl.h"
#include "CProcessorList.h"
#include "ComPtr.h"
#include "ReservedMethods.h"
#include "VexoraCapture.h"

class CConvertControl : public CUnknown, public CFilterDispatchImpl<IVexoraConvert, &IID_IVexoraConvert>
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP put_CreationOption(long option) override;
    STDMETHODIMP put_SourceFile(BSTR path) override;
    STDMETHODIMP get_SourceFile(BSTR* pPath) override;
    VEXORA_RESERVED(10)
    VEXORA_RESERVED(11)
    VEXORA_RESERVED(12)
    VEXORA_RESERVED(13)
    STDMETHODIMP Start() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP get_State(long* pState) override;
    VEXORA_RESERVED(17)
    VEXORA_RESERVED(18)
    STDMETHODIMP ResetSource() override;
    STDMETHODIMP ResetTarget() override;
    STDMETHODIMP put_SourceObject(IUnknown* pSource) override;
    STDMETHODIMP get_SourceObject(IUnknown** ppSource) override;
    STDMETHODIMP put_TargetObject(IUnknown* pTarget) override;
    STDMETHODIMP get_TargetObject(IUnknown** ppTarget) override;
    VEXORA_RESERVED(25)
    STDMETHODIMP get_RegisteredAudioProcessors(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_RegisteredVideoProcessors(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_SelectedAudioProcessors(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_SelectedVideoProcessors(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_ProcessorObject(long kind, IUnknown** ppObject) override;

private:
    CConvertControl(HRESULT* phr);

    // Under the lock: builds the graph once both a source and a target are given.
    HRESULT BuildWhenReady();

    CCritSec m_lock;
    ComPtr<CProcessorList> m_lists[4];
    std::wstring m_path;
    ComPtr<IBaseFilter> m_source;
    // The multi-stream source put as the source object (m_source is its filter).
    ComPtr<IUnknown> m_sourceObject;
    ComPtr<IUnknown> m_target;
    ComPtr<IBaseFilter> m_targetFilter;
    // Declared last, so it is torn down before the filters it holds go.
    CConvertGraph m_graph;
};
