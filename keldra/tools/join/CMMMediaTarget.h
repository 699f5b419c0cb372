// The destination of a join: its convert control writes the destination file from a multi-stream
// source into which the target pushes every sample the join source reads, moved in time after the
// recordings before it. It is also the model of the Join Files dialog's compressor lists and of
// the progress dialog, which follows the copy through CMMMediaTargetProgressMessage. One target
// lives as long as the dialog and serves any number of joins.
#pragma once

#include "CRefCountImpl.h"
#include "CString.h"
#include "CVxCoInitializer.h"
#include "CVxSubjectObserverImp.h"
#include "RefPtr.h"
#include "IVxEnumeration.h"
#include "JoinParams.h"
#include "JoinTimeline.h"
#include "VexoraCapture.h"

class CMMAudioCompressorsOptionsProxy;
class CMMVideoCompressorsOptionsProxy;
class CVxMessage;

class CMMMediaTarget : public CVxCoInitializer, public stingray::foundation::CRefCountImpl<CVxSubjectObserverImp>
{
public:
    // Creates the toolkit's convert control and multi-stream source; CVxNoInterfaceException with
    // the library text when either cannot be created.
    CMMMediaTarget();
    // Works on the given objects (a test's scripted ones).
    CMMMediaTarget(IVexoraConvert* pConvert, IVexoraMultiStreamSource* pSource);

    RefPtr<IVexoraConvert> GetConvertControl() const { return m_convert; }
    RefPtr<IVexoraMultiStreamSource> GetMultiStreamSource() const { return m_source; }
    // CVxExtensionNotInitializedException when the proxy does not exist.
    RefPtr<CMMVideoCompressorsOptionsProxy> GetVideoCompressorsProxy() const;
    RefPtr<CMMAudioCompressorsOptionsProxy> GetAudioCompressorsProxy() const;

    // The join run's operations. Every failed toolkit call raises CVxHRFailedException.
    void SetStreamCount(int count);
    void SetStreamMediaType(int stream, IVexoraMediaType* pType);
    // Points the convert control at the destination, clears the clock and starts writing.
    void StartJoin(const JoinParams& params);
    // The next recording follows what was written.
    void AdvanceOffset() { m_timeline.Advance(); }
    // Writes one sample of the join source, moved in time, and tells the observers how far the
    // recording has come.
    void WriteSample(int stream, const RefPtr<IVexoraSample>& sample);
    long GetState();
    void Stop();
    // Ends every stream, stops writing and lets go of the destination; never throws.
    void FinishJoin() noexcept;
    // The same at the end of a join that went through, raising CVxHRFailedException with the first
    // failure: a destination that could not be written (a full disk) is often told only when the
    // file is closed.
    void CompleteJoin();

    // The dialog's operations.
    void SetTargetFormat(int format);
    void SelectVideoCompressor(const CString& name);
    void SelectAudioCompressor(const CString& name);
    CString GetSelectedVideoCompressor();
    CString GetSelectedAudioCompressor();
    void FillVideoCompressors(IVxEnumeration<CString>* pChoices);
    void FillAudioCompressors(IVxEnumeration<CString>* pChoices);
    BOOL HasVideoCompressorPage();
    BOOL HasAudioCompressorPage();
    void ShowVideoCompressorPage(HWND parent);
    void ShowAudioCompressorPage(HWND parent);
    BOOL HasFormatPage();
    void ShowFormatPage(HWND parent);
    // Broadcasts the message to the observers; an observer's exception goes on to the caller.
    void Notify(CVxMessage* pMessage);

    const JoinTimeline& Timeline() const { return m_timeline; }

private:
    ~CMMMediaTarget() override;
    void CreateProxies();
    void SelectCompressor(IVexoraProcessorList* pList, const CString& name);
    CString SelectedCompressor(IVexoraProcessorList* pList);
    void FillCompressors(IVexoraProcessorList* pList, IVxEnumeration<CString>* pChoices);
    RefPtr<IVexoraProcessorList> VideoCompressors();
    RefPtr<IVexoraProcessorList> AudioCompressors();
    BOOL HasPage(long kind);
    HRESULT FinishSteps() noexcept;

    RefPtr<IVexoraConvert> m_convert;
    RefPtr<IVexoraMultiStreamSource> m_source;
    JoinTimeline m_timeline;
    RefPtr<CMMVideoCompressorsOptionsProxy> m_videoProxy;
    RefPtr<CMMAudioCompressorsOptionsProxy> m_audioProxy;
};
