/*
 * Pairs a source with a target and runs the graph between them. Putting either one takes the old
 * graph down, and BuildWhenReady builds a new one as soon as both are there, so they may be put in
 * any order. Start then runs that graph, or hands over to StartFile when only a target file name
 * is known. Stop and get_State also close a file run that is over. The graph, source and target
 * are shared state, used under m_lock.
 */
#include "CConvertControl.h"

#include <new>

#include "ComObject.h"
#include "CompressorEntries.h"
#include "GuidText.h"
#include "ProcessorCategories.h"
#include "TargetStreams.h"
#include "ToolkitFileSource.h"
#include "VexoraValues.h"

namespace {

// The order of the four lists in the control.
enum ListIndex
{
    // The values index m_lists and must match the constructor's category array, where the first
    // two have a registry category and the last two have none.
    RegisteredAudio,
    RegisteredVideo,
    SelectedAudio,
    SelectedVideo,
};

HRESULT HandOut(CProcessorList* pList, IVexoraProcessorList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = pList;
    pList->AddRef();
    return S_OK;
}

} // namespace

// The constructor reports only failures, so hr has to start as S_OK. A control that lacks one of
// its lists is deleted here and the caller gets null with the error.
CUnknown* WINAPI CConvertControl::CreateInstance(LPUNKNOWN /*pUnk*/, HRESULT* phr)
{
    HRESULT hr = S_OK;
    CConvertControl* pControl = new (std::nothrow) CConvertControl(&hr);
    if (pControl == NULL)
    {
        hr = E_OUTOFMEMORY;
    }
    else if (FAILED(hr))
    {
        delete pControl;
        pControl = NULL;
    }
    if (phr != NULL)
    {
        *phr = hr;
    }
    return pControl;
}

// A failed allocation does not end the construction; it leaves its error in *phr, which later
// successes do not overwrite. The other methods use the lists without testing them, which holds
// because CreateInstance gives out no control with a missing list.
CConvertControl::CConvertControl(HRESULT* phr) : CUnknown(TEXT("Vexora convert control"), NULL)
{
    const GUID* const categories[4] = {&CLSID_VexoraAudioProcessorCategory, &CLSID_VexoraVideoProcessorCategory, NULL,
                                       NULL};
    for (int i = 0; i < 4; i++)
    {
        *m_lists[i].Receive() = NewComObject<CProcessorList>(categories[i]);
        if (!m_lists[i])
        {
            *phr = E_OUTOFMEMORY;
        }
    }
    *m_videoCompressors.Receive() = NewComObject<CProcessorList>(EntryReader(VideoCompressorEntries));
    *m_audioCompressors.Receive() = NewComObject<CProcessorList>(EntryReader(AudioCompressorEntries));
    if (!m_videoCompressors || !m_audioCompressors)
    {
        *phr = E_OUTOFMEMORY;
    }
}

STDMETHODIMP CConvertControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IVexoraConvert || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraConvert*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CConvertControl::put_CreationOption(long option)
{
    return option == 0 ? S_OK : E_INVALIDARG;
}

// With only one side given this is a success that builds nothing. The target is asked for its
// streams anew at each build, and the two selected lists supply the processors.
HRESULT CConvertControl::BuildWhenReady()
{
    if (!m_source || !m_targetFilter)
    {
        return S_OK;
    }
    ConvertGraphPlan plan;
    HRESULT hr = TargetStreamRequests(m_target.Get(), plan.streams);
    if (FAILED(hr))
    {
        return hr;
    }
    plan.source = m_source.Get();
    plan.target = m_targetFilter.Get();
    plan.audioProcessors = m_lists[SelectedAudio].Get();
    plan.videoProcessors = m_lists[SelectedVideo].Get();
    return m_graph.Build(plan);
}

STDMETHODIMP CConvertControl::put_SourceFile(BSTR path)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        // The graph comes down before the source is let go, since it was built around that filter.
        // From here on the old source is gone, even if the new one cannot be opened.
        m_graph.Teardown();
        m_source.Reset();
        m_sourceObject.Reset();
        m_path.clear();
        if (path == NULL || SysStringLen(path) == 0)
        {
            return S_OK;
        }
        ComPtr<IBaseFilter> source;
        HRESULT hr = CreateToolkitFileSource(std::wstring(path, SysStringLen(path)), source);
        if (FAILED(hr))
        {
            return hr;
        }
        m_source = source;
        // The path is kept only once the source has opened. If the build then fails, both are
        // dropped again, so get_SourceFile does not name a file that is not in use.
        m_path.assign(path, SysStringLen(path));
        hr = BuildWhenReady();
        if (FAILED(hr))
        {
            m_source.Reset();
            m_path.clear();
        }
        return hr;
    });
}

STDMETHODIMP CConvertControl::get_SourceFile(BSTR* pPath)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        return CopyToBstr(m_path, pPath);
    });
}

// A target object takes precedence: the file is written only when there is a source, a file name
// and no target filter. Without a source, or with neither kind of target, the answer is
// VFW_E_WRONG_STATE.
STDMETHODIMP CConvertControl::Start()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        if (m_source && !m_targetFilter && !m_targetPath.empty())
        {
            return StartFile();
        }
        if (!m_source || !m_targetFilter)
        {
            return VFW_E_WRONG_STATE;
        }
        // The put methods have usually built the graph already; this builds it when it no longer
        // stands.
        if (!m_graph.IsBuilt())
        {
            const HRESULT hr = BuildWhenReady();
            if (FAILED(hr))
            {
                return hr;
            }
        }
        return m_graph.Run();
    });
}

STDMETHODIMP CConvertControl::Stop()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        // A file run is closed first, because that is what stores its failure in m_writeFailure.
        // The failure may also date from an earlier get_State that found the run ended. It
        // outranks the result of stopping the graph and is cleared once read, so only one Stop
        // answers it.
        FinishFileRun();
        const HRESULT hr = m_graph.Stop();
        const HRESULT failure = m_writeFailure;
        m_writeFailure = S_OK;
        return FAILED(failure) ? failure : hr;
    });
}

STDMETHODIMP CConvertControl::get_State(long* pState)
{
    CheckPointer(pState, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        // The state is read once, before the clean-up. A caller that polls until the control is
        // idle thereby also gets the file closed, without calling Stop; any failure waits for the
        // next Stop.
        const bool running = m_graph.IsRunning();
        if (!running)
        {
            FinishFileRun();
        }
        *pState = running ? VexoraConvertRunning : VexoraConvertIdle;
        return S_OK;
    });
}

STDMETHODIMP CConvertControl::ResetSource()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        m_graph.Teardown();
        m_source.Reset();
        m_sourceObject.Reset();
        m_path.clear();
        return S_OK;
    });
}

// Unlike putting a null target object, this also forgets the target file's name.
STDMETHODIMP CConvertControl::ResetTarget()
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        m_graph.Teardown();
        m_targetFilter.Reset();
        m_target.Reset();
        ForgetTargetFile();
        return S_OK;
    });
}

// A source object is a multi-stream source, which the graph reads like a file's source; every
// put builds a fresh graph, so no end of an earlier run is left in it.
STDMETHODIMP CConvertControl::put_SourceObject(IUnknown* pSource)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        m_graph.Teardown();
        m_source.Reset();
        m_sourceObject.Reset();
        m_path.clear();
        if (pSource == NULL)
        {
            return S_OK;
        }
        // The object must offer both interfaces. The multi-stream one is only a proof of kind, so
        // an ordinary filter is refused; the graph works with the IBaseFilter.
        ComPtr<IVexoraMultiStreamSource> multiSource;
        HRESULT hr =
            pSource->QueryInterface(IID_IVexoraMultiStreamSource, reinterpret_cast<void**>(multiSource.Receive()));
        ComPtr<IBaseFilter> filter;
        if (SUCCEEDED(hr))
        {
            hr = pSource->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive()));
        }
        if (FAILED(hr))
        {
            return hr;
        }
        m_source = filter;
        m_sourceObject = ComPtr<IUnknown>(pSource);
        hr = BuildWhenReady();
        if (FAILED(hr))
        {
            m_source.Reset();
            m_sourceObject.Reset();
        }
        return hr;
    });
}

// Gives null with S_OK when there is no source or when it came from a file, as put_SourceFile
// clears the object.
STDMETHODIMP CConvertControl::get_SourceObject(IUnknown** ppSource)
{
    CheckPointer(ppSource, E_POINTER);
    CAutoLock lock(&m_lock);
    *ppSource = m_sourceObject.Get();
    if (*ppSource != NULL)
    {
        (*ppSource)->AddRef();
    }
    return S_OK;
}

STDMETHODIMP CConvertControl::put_TargetObject(IUnknown* pTarget)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        m_graph.Teardown();
        m_targetFilter.Reset();
        m_target.Reset();
        if (pTarget == NULL)
        {
            return S_OK;
        }
        // A target object replaces the target file. This comes after the null test, so putting
        // null leaves the file name in force.
        ForgetTargetFile();
        ComPtr<IBaseFilter> filter;
        HRESULT hr = pTarget->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.Receive()));
        if (FAILED(hr))
        {
            return hr;
        }
        // The list is thrown away; asking for it here refuses an unsuitable target at once, even
        // when no source is there yet and BuildWhenReady would not ask.
        std::vector<ConvertStreamRequest> streams;
        hr = TargetStreamRequests(pTarget, streams);
        if (FAILED(hr))
        {
            return hr;
        }
        m_target = ComPtr<IUnknown>(pTarget);
        m_targetFilter = filter;
        hr = BuildWhenReady();
        if (FAILED(hr))
        {
            m_targetFilter.Reset();
            m_target.Reset();
        }
        return hr;
    });
}

STDMETHODIMP CConvertControl::get_TargetObject(IUnknown** ppTarget)
{
    CheckPointer(ppTarget, E_POINTER);
    CAutoLock lock(&m_lock);
    *ppTarget = m_target.Get();
    if (*ppTarget != NULL)
    {
        (*ppTarget)->AddRef();
    }
    return S_OK;
}

STDMETHODIMP CConvertControl::get_RegisteredAudioProcessors(IVexoraProcessorList** ppList)
{
    return HandOut(m_lists[RegisteredAudio].Get(), ppList);
}

STDMETHODIMP CConvertControl::get_RegisteredVideoProcessors(IVexoraProcessorList** ppList)
{
    return HandOut(m_lists[RegisteredVideo].Get(), ppList);
}

STDMETHODIMP CConvertControl::get_SelectedAudioProcessors(IVexoraProcessorList** ppList)
{
    return HandOut(m_lists[SelectedAudio].Get(), ppList);
}

STDMETHODIMP CConvertControl::get_SelectedVideoProcessors(IVexoraProcessorList** ppList)
{
    return HandOut(m_lists[SelectedVideo].Get(), ppList);
}

STDMETHODIMP CConvertControl::get_ProcessorObject(long kind, IUnknown** ppObject)
{
    CheckPointer(ppObject, E_POINTER);
    *ppObject = NULL;
    CProcessorList* pList = NULL;
    long index = -1;
    // The higher range is tested first because its kinds also pass the audio test. Kind 513 is
    // video processor 1, 258 is audio processor 2, and 511 still counts as audio with index 255.
    // Kinds below 256 are refused.
    if (kind >= VexoraFirstVideoProcessorObject)
    {
        pList = m_lists[SelectedVideo].Get();
        index = kind - VexoraFirstVideoProcessorObject;
    }
    else if (kind >= VexoraFirstAudioProcessorObject)
    {
        pList = m_lists[SelectedAudio].Get();
        index = kind - VexoraFirstAudioProcessorObject;
    }
    else
    {
        return E_INVALIDARG;
    }
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = pList->GetFilter(index, filter.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    return filter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppObject));
}
