// The convert control's target file: its name and format, the AVI or ASF writer that writes it,
// the compressor lists and the pages of what writes it, and what the source holds.
#include "CConvertControl.h"

#include "AcmCompressorList.h"
#include "CAsfMux.h"
#include "CAviMux.h"
#include "CPropertyFrame.h"
#include "ComObject.h"
#include "PropertyPageSets.h"
#include "SourceStreams.h"
#include "VexoraCaptureIds.h"
#include "VexoraValues.h"

namespace {

// Values 8 and 9 lead to the same writer, so format checks go through here instead of comparing
// the values.
bool IsAsfFormat(long format)
{
    return format == VexoraTargetJoinAsf || format == VexoraTargetAsf;
}

HRESULT HandOutList(CProcessorList* pList, IVexoraProcessorList** ppList)
{
    CheckPointer(ppList, E_POINTER);
    *ppList = pList;
    pList->AddRef();
    return S_OK;
}

} // namespace

STDMETHODIMP CConvertControl::put_TargetFile(BSTR path)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        // Only a name: the file is made when a run starts, so a name replaced before then never
        // appears on disk.
        ForgetTargetFile();
        // An empty path only clears the name and leaves a target object in place. A real name
        // takes the object's place, since Start would otherwise keep choosing the object.
        if (path == NULL || SysStringLen(path) == 0)
        {
            return S_OK;
        }
        m_graph.Teardown();
        m_targetFilter.Reset();
        m_target.Reset();
        m_targetPath.assign(path, SysStringLen(path));
        return S_OK;
    });
}

STDMETHODIMP CConvertControl::get_TargetFile(BSTR* pPath)
{
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        return CopyToBstr(m_targetPath, pPath);
    });
}

STDMETHODIMP CConvertControl::put_TargetFormat(long format)
{
    // Accepts 0, 8 and 9; VexoraTargetWav (2) is refused.
    if (format != VexoraTargetAvi && !IsAsfFormat(format))
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_lock);
    // Going from 8 to 9 keeps the writer and its settings, while going from 0 to 9 drops it so
    // that EnsureWriter makes the other kind. The run is finished before the reset because closing
    // the file needs m_writer.
    if (IsAsfFormat(format) != IsAsfFormat(m_targetFormat))
    {
        // The next run takes the other container's writer.
        FinishFileRun();
        m_writer.Reset();
    }
    m_targetFormat = format;
    return S_OK;
}

STDMETHODIMP CConvertControl::get_TargetFormat(long* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    CAutoLock lock(&m_lock);
    *pFormat = m_targetFormat;
    return S_OK;
}

void CConvertControl::ForgetTargetFile()
{
    // Finishing the run may store a failure, so the failure is cleared after it, not before.
    FinishFileRun();
    m_targetPath.clear();
    m_writeFailure = S_OK;
}

// Does nothing unless StartFile has started a run, so callers may use it at any time under the
// lock. The flag is cleared at once, which makes a second call harmless.
void CConvertControl::FinishFileRun()
{
    if (!m_fileRun)
    {
        return;
    }
    m_fileRun = false;
    // Reads an abort reported meanwhile before the graph stops.
    m_graph.IsRunning();
    const HRESULT hrClose = m_graph.StopWriter(m_writer.Get());
    // An error of the run itself goes before one from closing the file, as the latter may be only
    // its consequence. Both are collected before the graph is taken down, and a success does not
    // overwrite a failure stored earlier.
    const HRESULT failure = FAILED(m_graph.Failure()) ? m_graph.Failure() : hrClose;
    if (FAILED(failure))
    {
        m_writeFailure = failure;
    }
    m_graph.Teardown();
}

// Makes the writer on first use and then keeps it. The kind follows m_targetFormat at that moment,
// so whoever changes the container must reset m_writer.
HRESULT CConvertControl::EnsureWriter()
{
    if (m_writer)
    {
        return S_OK;
    }
    HRESULT hr = S_OK;
    CUnknown* pObject =
        IsAsfFormat(m_targetFormat) ? CAsfMux::CreateInstance(NULL, &hr) : CAviMux::CreateInstance(NULL, &hr);
    if (pObject == NULL)
    {
        return E_OUTOFMEMORY;
    }
    ComPtr<IBaseFilter> writer;
    const HRESULT hrQuery =
        pObject->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(writer.Receive()));
    // No reference was taken, so the object has to be deleted directly. Once the query has
    // succeeded, the ComPtr owns it and releases it on the error return below.
    if (FAILED(hrQuery))
    {
        delete pObject;
        return hrQuery;
    }
    if (FAILED(hr))
    {
        return hr;
    }
    m_writer = writer;
    return S_OK;
}

// Success has three outcomes: nothing selected leaves the filter null, an ACM entry sets the
// format tag and also leaves the filter null, and any other entry gives its filter. Callers
// therefore have to allow for a null filter after S_OK.
HRESULT CConvertControl::ChosenCompressor(CProcessorList* pList, ComPtr<IBaseFilter>& filter, WORD* pAcmFormatTag)
{
    filter.Reset();
    long index = -1;
    HRESULT hr = pList->get_SelectedIndex(&index);
    if (FAILED(hr) || index < 0)
    {
        return hr;
    }
    // Only the audio list is asked with a tag; for video the null pointer skips the name lookup.
    if (pAcmFormatTag != NULL)
    {
        ComPtr<IVexoraDeviceEntry> entry;
        BSTR name = NULL;
        hr = pList->get_Item(index, entry.Receive());
        if (SUCCEEDED(hr))
        {
            hr = entry->get_Name(&name);
        }
        const std::wstring text = name != NULL ? std::wstring(name, SysStringLen(name)) : std::wstring();
        // The text has been copied by now, and SysFreeString accepts null, so this also covers a
        // failed lookup.
        SysFreeString(name);
        // When the name stands for an ACM codec, hr is a success here and the method ends without
        // making a filter.
        if (FAILED(hr) || AcmFormatTagOfName(text, *pAcmFormatTag))
        {
            return hr;
        }
    }
    return pList->GetFilter(index, filter.Receive());
}

// Relies on Start having checked that there is a source and a file name. Each step runs only if
// the one before succeeded, and the writer gets its file name before the graph is built around it.
HRESULT CConvertControl::StartFile()
{
    // A run that ended is closed before the writer takes the name again.
    FinishFileRun();
    m_writeFailure = S_OK;
    HRESULT hr = EnsureWriter();
    ComPtr<IFileSinkFilter> sink;
    if (SUCCEEDED(hr))
    {
        hr = m_writer.As(IID_IFileSinkFilter, sink);
    }
    if (SUCCEEDED(hr))
    {
        hr = sink->SetFileName(m_targetPath.c_str(), NULL);
    }
    // These hold the compressors while the plan carries their plain pointers through the build.
    ComPtr<IBaseFilter> video;
    ComPtr<IBaseFilter> audio;
    ConvertFilePlan plan;
    if (SUCCEEDED(hr))
    {
        hr = ChosenCompressor(m_videoCompressors.Get(), video, NULL);
    }
    if (SUCCEEDED(hr))
    {
        hr = ChosenCompressor(m_audioCompressors.Get(), audio, &plan.acmFormatTag);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    plan.source = m_source.Get();
    plan.writer = m_writer.Get();
    plan.videoCompressor = video.Get();
    plan.audioCompressor = audio.Get();
    hr = m_graph.BuildToFile(plan);
    if (SUCCEEDED(hr))
    {
        hr = m_graph.Run();
    }
    // The graph is taken down here because m_fileRun is not set yet, so FinishFileRun would pass
    // over a start that failed. Setting the flag last means it stands only for a run that really
    // began.
    if (FAILED(hr))
    {
        m_graph.Teardown();
        return hr;
    }
    m_fileRun = true;
    return S_OK;
}

STDMETHODIMP CConvertControl::get_SourceDuration(double* pSeconds)
{
    CheckPointer(pSeconds, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        // Only a source is needed; the answer does not depend on a target or a built graph.
        if (!m_source)
        {
            return VFW_E_WRONG_STATE;
        }
        *pSeconds = DurationOf(m_source.Get());
        return S_OK;
    });
}

STDMETHODIMP CConvertControl::get_StreamMask(long* pMask)
{
    CheckPointer(pMask, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        if (!m_source)
        {
            return VFW_E_WRONG_STATE;
        }
        *pMask = StreamMaskOf(m_source.Get());
        return S_OK;
    });
}

STDMETHODIMP CConvertControl::get_VideoCompressors(IVexoraProcessorList** ppList)
{
    return HandOutList(m_videoCompressors.Get(), ppList);
}

STDMETHODIMP CConvertControl::get_AudioCompressors(IVexoraProcessorList** ppList)
{
    return HandOutList(m_audioCompressors.Get(), ppList);
}

// The set is emptied first, so callers can free pElems whatever the answer. Asking may create the
// compressor's filter or the writer, which then stays for the next run.
bool CConvertControl::PageOf(long kind, ComPtr<IUnknown>& object, CAUUID& pages)
{
    pages.cElems = 0;
    pages.pElems = NULL;
    object.Reset();
    switch (kind)
    {
    case VexoraConvertVideoCompressorPage:
    case VexoraConvertAudioCompressorPage:
    {
        // The instance the next run compresses with, so what the page sets is what runs.
        ComPtr<IBaseFilter> filter;
        WORD acmFormatTag = 0;
        const bool video = kind == VexoraConvertVideoCompressorPage;
        // With no compressor selected, or an ACM codec chosen, the filter is null and
        // PagesOfFilter answers false, so there is no page.
        if (FAILED(ChosenCompressor(video ? m_videoCompressors.Get() : m_audioCompressors.Get(), filter,
                                    video ? NULL : &acmFormatTag)) ||
            !PagesOfFilter(filter.Get(), pages))
        {
            return false;
        }
        object = ComPtr<IUnknown>(filter.Get());
        return true;
    }
    // Needs a target file name, no target object and the AVI format. The page set is allocated
    // last, so an earlier condition that fails leaves no memory behind.
    case VexoraConvertFormatPage:
        // Shown for the writer of the target file: it edits the settings every run writes with.
        if (m_targetPath.empty() || m_targetFilter || m_targetFormat != VexoraTargetAvi || FAILED(EnsureWriter()) ||
            !OwnPage(CLSID_VexoraFormatPage, pages))
        {
            return false;
        }
        object = ComPtr<IUnknown>(m_writer.Get());
        return true;
    default:
        return false;
    }
}

STDMETHODIMP CConvertControl::HasPropertyPage(long kind, VARIANT_BOOL* pHas)
{
    CheckPointer(pHas, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_lock);
        ComPtr<IUnknown> object;
        CAUUID pages;
        // Runs the same test as ShowPropertyPage and discards the set, so the two agree on which
        // kinds have a page.
        const bool has = PageOf(kind, object, pages);
        CoTaskMemFree(pages.pElems);
        *pHas = has ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

STDMETHODIMP CConvertControl::ShowPropertyPage(long kind, long parentWindow)
{
    return GuardedCall([&]() -> HRESULT {
        // Declared outside the locked block so that this reference keeps the object alive while
        // the frame is open, even if another call makes the control drop its writer.
        ComPtr<IUnknown> object;
        CAUUID pages;
        {
            CAutoLock lock(&m_lock);
            if (!PageOf(kind, object, pages))
            {
                return E_INVALIDARG;
            }
        }
        // The modal frame runs without the lock, so the page may read the control meanwhile.
        CPropertyFrame frame;
        // The interface passes the window as a long, which is widened to pointer size before it
        // becomes a handle.
        const HRESULT hr = frame.Show(reinterpret_cast<HWND>(static_cast<LONG_PTR>(parentWindow)), object.Get(), pages);
        CoTaskMemFree(pages.pElems);
        return hr;
    });
}
