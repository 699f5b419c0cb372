/*
 * Offers screen capture as a DirectShow source filter, built as a shell around one output pin.
 * CreateInstance admits one object at a time; the constructor makes the pin and loads its
 * settings, and the destructor writes them back. Frame statistics, settings and stream records are
 * passed on to the pin, while the filter itself answers for interfaces, pin and format queries and
 * the clock. Pause, Run and Stop tell the pin first and then let the base class change the state.
 */
#include "CScrCapFilter.h"

#include <new>
#include <stdio.h>
#include <string.h>

#include "CScrCapPin.h"
#include "FilterNameText.h"
#include "PropertyPageList.h"
#include "ScrCapGuids.h"

namespace {

const WCHAR kFilterName[] = L"Kova Screen Capture Filter";
const char kFilterNameA[] = "Kova Screen Capture Filter";
const int kVersionTextBytes = 24;

// A BSTR in the ANSI code page (at most MAX_PATH characters); FALSE when it does not fit.
BOOL ToAnsi(BSTR text, char* pszOut, int cchOut)
{
    if (text == NULL)
        return FALSE;
    // The length of -1 makes the terminating zero part of the conversion, so a buffer of 260 bytes
    // takes a path of at most 259.
    return WideCharToMultiByte(CP_ACP, 0, text, -1, pszOut, cchOut, NULL, NULL) != 0;
}

// This and the next two are the choices OutputFormatValue takes as its pick argument.
LONG PickWidth(const BITMAPINFOHEADER& bih)
{
    return bih.biWidth;
}
LONG PickHeight(const BITMAPINFOHEADER& bih)
{
    // The sign is passed on: a top-down bitmap has a negative height.
    return bih.biHeight;
}
LONG PickBits(const BITMAPINFOHEADER& bih)
{
    return bih.biBitCount;
}

} // namespace

// 1 from the start of a creation until the destructor or a failed allocation sets it back to 0.
volatile LONG CScrCapFilter::s_lInstance = 0;

CUnknown* CALLBACK CScrCapFilter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    // Test and set are one atomic step: of two threads creating at once, one gets 0 and goes on,
    // the other gets 1 and fails.
    if (InterlockedCompareExchange(&s_lInstance, 1, 0) != 0)
    {
        *phr = E_FAIL;
        return NULL;
    }
    CScrCapFilter* pFilter = new (std::nothrow) CScrCapFilter(pUnk, phr);
    if (pFilter == NULL)
    {
        // Nothing was made: a later creation may succeed.
        InterlockedExchange(&s_lInstance, 0);
        *phr = E_OUTOFMEMORY;
        return NULL;
    }
    // A constructor returns nothing, so it reports failure through phr.
    if (FAILED(*phr))
    {
        delete pFilter; // the destructor clears the mark
        return NULL;
    }
    return pFilter;
}

CScrCapFilter::CScrCapFilter(LPUNKNOWN pUnk, HRESULT* phr)
    : CPersistStream(pUnk, phr), CSource(TEXT("Kova Screen Capture Filter"), pUnk, CLSID_Torvex, phr), m_pPin(NULL),
      m_bSettingsLoaded(FALSE)
{
    CAutoLock lock(&m_cStateLock);
    m_pPin = new (std::nothrow) CScrCapPin(phr, this, L"Capture");
    if (m_pPin == NULL)
    {
        *phr = E_OUTOFMEMORY;
        return;
    }
    if (FAILED(*phr))
        return;
    m_pPin->ReadConfigFromRegistry();
    // Set only once the settings have been read. The destructor checks it, so a filter that failed
    // before this point does not overwrite the registry.
    m_bSettingsLoaded = TRUE;
}

CScrCapFilter::~CScrCapFilter()
{
    InterlockedExchange(&s_lInstance, 0);
    if (m_pPin != NULL && m_bSettingsLoaded)
        m_pPin->WriteConfigToRegistry();
    // The source filter's destructor deletes the pin.
}

// The class has several bases derived from IUnknown, so each cast picks the one whose function
// table belongs to the interface asked for. What is not listed here is left to CSource.
STDMETHODIMP CScrCapFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    CAutoLock lock(&m_cStateLock);
    if (riid == IID_IKMAVBase)
        return GetInterface(static_cast<IKMAVBase*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (riid == IID_IPersistStream)
        return GetInterface(static_cast<IPersistStream*>(this), ppv);
    if (riid == IID_IAMDroppedFrames)
        return GetInterface(static_cast<IAMDroppedFrames*>(this), ppv);
    if (riid == IID_IDispatch || riid == IID_IKMMCommon)
        return GetInterface(static_cast<IKMMCommon*>(this), ppv);
    // The settings interface belongs to the pin: the filter hands out the pin's.
    if (riid == IID_ITorvex)
        return m_pPin != NULL ? m_pPin->NonDelegatingQueryInterface(riid, ppv) : E_NOINTERFACE;
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CScrCapFilter::GetPages(CAUUID* pPages)
{
    if (pPages == NULL)
        return E_FAIL;
    return K_ListPropertyPages(pPages, {CLSID_ScrCapPropertyPage, CLSID_ScrCapAboutPage});
}

STDMETHODIMP CScrCapFilter::GetFilterName(BSTR* pName)
{
    return K_FilterNameText(kFilterName, pName);
}

// The pin keeps the frame statistics, and this and the next three calls relay them. m_pPin is not
// tested because CreateInstance deletes a filter whose pin could not be made, so no client
// receives one.
STDMETHODIMP CScrCapFilter::GetNumDropped(long* plDropped)
{
    return m_pPin->GetNumDropped(plDropped);
}

STDMETHODIMP CScrCapFilter::GetNumNotDropped(long* plNotDropped)
{
    return m_pPin->GetNumNotDropped(plNotDropped);
}

STDMETHODIMP CScrCapFilter::GetDroppedInfo(long lSize, long* plArray, long* plNumCopied)
{
    return m_pPin->GetDroppedInfo(lSize, plArray, plNumCopied);
}

STDMETHODIMP CScrCapFilter::GetAverageFrameSize(long* plAverageSize)
{
    return m_pPin->GetAverageFrameSize(plAverageSize);
}

// The record starts with the version (0) as text: eleven zero-padded digits and a space.
HRESULT CScrCapFilter::WriteToStream(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    // Twelve characters of 2 bytes make up the 24 bytes written; the extra element holds the
    // terminating zero, which stays out of the stream.
    WCHAR version[kVersionTextBytes / sizeof(WCHAR) + 1];
    wsprintfW(version, L"%011d ", 0);
    const HRESULT hr = pStream->Write(version, kVersionTextBytes, NULL);
    if (FAILED(hr))
        return hr;
    return m_pPin->WriteStreamRecord(pStream);
}

HRESULT CScrCapFilter::ReadFromStream(IStream* pStream)
{
    CheckPointer(pStream, E_POINTER);
    // The version text is read to move past it to the pin's record; its value is not used.
    BYTE version[kVersionTextBytes];
    ULONG cbRead = 0;
    const HRESULT hr = pStream->Read(version, sizeof version, &cbRead);
    if (FAILED(hr))
        return hr;
    // Read can succeed with fewer bytes at the end of a stream, so the count is checked as well as
    // the result.
    if (cbRead < sizeof version)
        return E_FAIL;
    return m_pPin->ReadStreamRecord(pStream);
}

// Must cover all that WriteToStream writes: the 24 bytes of version text and the pin's record.
int CScrCapFilter::SizeMax()
{
    return kVersionTextBytes + static_cast<int>(SCRCAP_STREAM_RECORD_SIZE);
}

// IPersist is inherited through both CPersistStream and CSource; this one override answers for
// both.
STDMETHODIMP CScrCapFilter::GetClassID(CLSID* pClsID)
{
    CheckPointer(pClsID, E_POINTER);
    *pClsID = CLSID_Torvex;
    return S_OK;
}

STDMETHODIMP CScrCapFilter::ExportSettings(BSTR FileName)
{
    char file[MAX_PATH];
    // A NULL name or one too long for the buffer ends here, before the pin is called.
    if (!ToAnsi(FileName, file, MAX_PATH))
        return E_INVALIDARG;
    return m_pPin->ExportSettings(file, kFilterNameA);
}

STDMETHODIMP CScrCapFilter::ImportSettings(BSTR FileName)
{
    char file[MAX_PATH];
    if (!ToAnsi(FileName, file, MAX_PATH))
        return E_INVALIDARG;
    return m_pPin->ImportSettings(file, kFilterNameA);
}

STDMETHODIMP CScrCapFilter::LoadSettings()
{
    return GuardedCall([&]() -> HRESULT {
        m_pPin->ReadConfigFromRegistry();
        return S_OK;
    });
}

// The result of the guarded call is dropped and S_OK returned, while LoadSettings passes its
// result on.
STDMETHODIMP CScrCapFilter::CommitSettings()
{
    GuardedCall([&]() -> HRESULT {
        m_pPin->WriteConfigToRegistry();
        return S_OK;
    });
    return S_OK;
}

STDMETHODIMP CScrCapFilter::LoadFromMemory(BYTE* pMem)
{
    return m_pPin->LoadFromMemory(pMem);
}

STDMETHODIMP CScrCapFilter::WriteToMemory(BYTE* pMem, LONG* lSize)
{
    return m_pPin->WriteToMemory(pMem, lSize);
}

STDMETHODIMP CScrCapFilter::get_FilterState(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        // Starts as stopped, so pVal receives a defined value even if GetState fails.
        FILTER_STATE state = State_Stopped;
        const HRESULT hr = GetState(1000, &state);
        *pVal = state;
        return hr;
    });
}

// The common body of get_OutWidth, get_OutHeight and get_OutBits. Index 0 is the one output pin;
// any other is refused before pVal is looked at.
HRESULT CScrCapFilter::OutputFormatValue(LONG nPinIndex, LONG* pVal, LONG (*pick)(const BITMAPINFOHEADER&))
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    CheckPointer(pVal, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        CAutoLock lock(&m_cStateLock);
        const CMediaType& mt = m_pPin->CurrentMediaType();
        // The block must be at least as long as a VIDEOINFOHEADER before it is read as one.
        // Otherwise the caller gets -1 together with S_OK, so it has to look at the value and not
        // only at the result.
        if (!m_pPin->IsConnected() || mt.FormatLength() < sizeof(VIDEOINFOHEADER) || mt.Format() == NULL)
        {
            *pVal = -1;
            return S_OK;
        }
        *pVal = pick(reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->bmiHeader);
        return S_OK;
    });
}

// There are no input pins, as InputPinsCount reports with 0, so the queries about them fail for
// every index and leave the output untouched.
STDMETHODIMP CScrCapFilter::get_InWidth(LONG, LONG*)
{
    return E_UNEXPECTED;
}

STDMETHODIMP CScrCapFilter::get_InHeight(LONG, LONG*)
{
    return E_UNEXPECTED;
}

STDMETHODIMP CScrCapFilter::get_InBits(LONG, LONG*)
{
    return E_UNEXPECTED;
}

STDMETHODIMP CScrCapFilter::get_OutWidth(LONG nPinIndex, LONG* pVal)
{
    return OutputFormatValue(nPinIndex, pVal, PickWidth);
}

STDMETHODIMP CScrCapFilter::get_OutHeight(LONG nPinIndex, LONG* pVal)
{
    return OutputFormatValue(nPinIndex, pVal, PickHeight);
}

STDMETHODIMP CScrCapFilter::get_OutBits(LONG nPinIndex, LONG* pVal)
{
    return OutputFormatValue(nPinIndex, pVal, PickBits);
}

STDMETHODIMP CScrCapFilter::get_OutputPinStreamType(LONG nPinIndex, LONG* pVal)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    CheckPointer(pVal, E_POINTER);
    *pVal = 1;
    return S_OK;
}

HRESULT CScrCapFilter::FilterName(BSTR* pName)
{
    return GetFilterName(pName);
}

HRESULT CScrCapFilter::InputPinsCount(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    *pVal = 0;
    return S_OK;
}

HRESULT CScrCapFilter::OutputPinsCount(LONG* pVal)
{
    CheckPointer(pVal, E_POINTER);
    *pVal = 1;
    return S_OK;
}

HRESULT CScrCapFilter::InputPinName(LONG, BSTR*)
{
    return E_UNEXPECTED;
}

HRESULT CScrCapFilter::OutputPinName(LONG nPinIndex, BSTR* pName)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    CheckPointer(pName, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        PIN_INFO info;
        const HRESULT hr = m_pPin->QueryPinInfo(&info);
        if (FAILED(hr))
            return hr;
        // QueryPinInfo adds a reference to the filter it returns; without this release the filter
        // would never be destroyed.
        if (info.pFilter != NULL)
            info.pFilter->Release();
        *pName = SysAllocString(info.achName);
        // The string belongs to the caller, who frees it with SysFreeString.
        return *pName != NULL ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT CScrCapFilter::IsKovaInputPinConnected(LONG, VARIANT_BOOL*)
{
    return E_UNEXPECTED;
}

HRESULT CScrCapFilter::IsKovaOutputPinConnected(LONG nPinIndex, VARIANT_BOOL* pVal)
{
    if (nPinIndex != 0)
        return E_INVALIDARG;
    CheckPointer(pVal, E_POINTER);
    *pVal = m_pPin->IsConnected() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CScrCapFilter::GetSyncSource(IReferenceClock** pClock)
{
    CheckPointer(pClock, E_POINTER);
    CAutoLock lock(m_pPin->SharedLock());
    *pClock = m_pClock;
    // The caller gets a reference of its own and must release it.
    if (m_pClock != NULL)
        m_pClock->AddRef();
    return S_OK;
}

STDMETHODIMP CScrCapFilter::SetSyncSource(IReferenceClock* pClock)
{
    CAutoLock lock(m_pPin->SharedLock());
    // The new clock is referenced before the old one is released, so setting the clock already
    // held cannot destroy it in between. NULL leaves the filter without a clock.
    if (pClock != NULL)
        pClock->AddRef();
    if (m_pClock != NULL)
        m_pClock->Release();
    m_pClock = pClock;
    return S_OK;
}

STDMETHODIMP CScrCapFilter::Pause()
{
    // Comes first because CSource::Pause activates the pins of a stopped filter.
    m_pPin->OnFilterPause();
    return CSource::Pause();
}

STDMETHODIMP CScrCapFilter::Run(REFERENCE_TIME tStart)
{
    m_pPin->OnFilterRun();
    return CSource::Run(tStart);
}

STDMETHODIMP CScrCapFilter::Stop()
{
    // The pin hears of the stop before the base class makes its pins inactive.
    m_pPin->OnFilterStop();
    return CSource::Stop();
}

STDMETHODIMP CScrCapFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    return CSource::JoinFilterGraph(pGraph, pName);
}
