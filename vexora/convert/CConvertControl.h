// The toolkit's convert control: reads a source file through the toolkit's source filter, or a
// multi-stream source object, into its target object (a sample target or a multi-stream target),
// decoded to what the target accepts, with the selected
// audio or video processors on the decoded path. It holds the registered and selected processor
// lists of both kinds; a selected processor's filter is made when first asked for, so its
// settings given before Start are the ones that run. Without a target object it writes its
// target file through the toolkit's AVI writer, with the compressors chosen in its compressor
// lists (CConvertControlFile.cpp).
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
    STDMETHODIMP put_TargetFile(BSTR path) override;
    STDMETHODIMP get_TargetFile(BSTR* pPath) override;
    STDMETHODIMP put_TargetFormat(long format) override;
    STDMETHODIMP get_TargetFormat(long* pFormat) override;
    STDMETHODIMP Start() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP get_State(long* pState) override;
    STDMETHODIMP get_SourceDuration(double* pSeconds) override;
    STDMETHODIMP get_StreamMask(long* pMask) override;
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
    STDMETHODIMP get_VideoCompressors(IVexoraProcessorList** ppList) override;
    STDMETHODIMP get_AudioCompressors(IVexoraProcessorList** ppList) override;
    STDMETHODIMP HasPropertyPage(long kind, VARIANT_BOOL* pHas) override;
    STDMETHODIMP ShowPropertyPage(long kind, long parentWindow) override;

private:
    CConvertControl(HRESULT* phr);

    // Under the lock: builds the graph once both a source and a target are given.
    HRESULT BuildWhenReady();

    // The target file (CConvertControlFile.cpp), under the lock.
    HRESULT StartFile();
    HRESULT EnsureWriter();
    // The filter of the compressor selected in a list (none selected: null), or the ACM codec's
    // format tag when the entry names one.
    HRESULT ChosenCompressor(CProcessorList* pList, ComPtr<IBaseFilter>& filter, WORD* pAcmFormatTag);
    // The object a page kind is shown for and its pages; false when the kind has none now.
    bool PageOf(long kind, ComPtr<IUnknown>& object, CAUUID& pages);
    // Lets go of the target file and the failure of its last run.
    void ForgetTargetFile();
    // After a run into the file has ended (or to stop it): keeps its failure, then stops it,
    // which closes the file, and takes the graph down.
    void FinishFileRun();

    CCritSec m_lock;
    ComPtr<CProcessorList> m_lists[4];
    std::wstring m_path;
    ComPtr<IBaseFilter> m_source;
    // The multi-stream source put as the source object (m_source is its filter).
    ComPtr<IUnknown> m_sourceObject;
    ComPtr<IUnknown> m_target;
    ComPtr<IBaseFilter> m_targetFilter;
    std::wstring m_targetPath;
    long m_targetFormat = 0;
    // The AVI writer of the target file, kept with its format settings for every run.
    ComPtr<IBaseFilter> m_writer;
    ComPtr<CProcessorList> m_videoCompressors;
    ComPtr<CProcessorList> m_audioCompressors;
    // Whether the graph is a run into the file, and what the last one failed with, answered by
    // the next Stop.
    bool m_fileRun = false;
    HRESULT m_writeFailure = S_OK;
    // Declared last, so it is torn down before the filters it holds go.
    CConvertGraph m_graph;
};
