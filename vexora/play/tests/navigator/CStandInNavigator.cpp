/*
 * Acts as a DirectShow source filter whose disc behaviour is scripted from outside. One static
 * Script behind its own lock joins the two sides: exported functions set what the information
 * object answers, and accepted disc commands append text to a log that a test drains. The control
 * and information objects are members of the filter and leave COM identity and reference counting
 * to it. The folder belongs to one filter, while the script carries over from one filter to the
 * next.
 */
#include "CStandInNavigator.h"

#include <new>
#include <string>
#include <vector>

#include "TestMediaTypes.h"

namespace {

const long kWidth = 64;
const long kHeight = 48;
// REFERENCE_TIME counts units of 100 ns, so 400000 is 40 ms a frame, or 25 frames a second.
const REFERENCE_TIME kFrameTime = 400000;

// What the test scripted, the commands the navigators were given and the navigator in a graph
// now; the test reaches them through the module's exports.
struct Script
{
    CCritSec lock;
    ULONG prohibited = 0;
    DVD_DOMAIN domain = DVD_DOMAIN_Title;
    std::vector<std::string> calls;
    CStandInNavigator* pLive = NULL;
};

// The static is built on first use, whether an export or a constructor gets here first. Callers
// take script.lock before touching its fields.
Script& TheScript()
{
    static Script script;
    return script;
}

HRESULT Logged(const std::string& call)
{
    Script& script = TheScript();
    CAutoLock lock(&script.lock);
    script.calls.push_back(call);
    return S_OK;
}

HRESULT RgbType(CMediaType* pType)
{
    return MakeVideoType(pType, MEDIASUBTYPE_RGB32, 32, BI_RGB, kWidth, kHeight, kFrameTime);
}

// The navigator's picture: one uncompressed video type, no samples (nothing here is decoded).
class CStandInVideoPin : public CBaseOutputPin
{
public:
    CStandInVideoPin(CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr)
        : CBaseOutputPin(NAME("Stand-in navigator video"), pFilter, pLock, phr, L"Video")
    {
    }

    // Compares major type and subtype only, so RGB32 video of another size also passes. The base
    // classes take S_FALSE as a refusal, since they look for S_OK.
    HRESULT CheckMediaType(const CMediaType* pType) override
    {
        CMediaType offered;
        const HRESULT hr = RgbType(&offered);
        if (FAILED(hr))
        {
            return hr;
        }
        return *pType->Type() == *offered.Type() && *pType->Subtype() == *offered.Subtype() ? S_OK : S_FALSE;
    }

    HRESULT GetMediaType(int iPosition, CMediaType* pType) override
    {
        if (iPosition < 0)
        {
            return E_INVALIDARG;
        }
        return iPosition == 0 ? RgbType(pType) : VFW_S_NO_MORE_ITEMS;
    }

    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override
    {
        // Keeps a count or alignment the downstream pin asked for and raises zero or less to 1.
        // The size is one RGB32 frame: 64 * 48 * 4 = 12288 bytes.
        pRequest->cBuffers = pRequest->cBuffers > 0 ? pRequest->cBuffers : 1;
        pRequest->cbBuffer = kWidth * kHeight * 4;
        pRequest->cbAlign = pRequest->cbAlign > 0 ? pRequest->cbAlign : 1;
        ALLOCATOR_PROPERTIES actual = {};
        return pAlloc->SetProperties(pRequest, &actual);
    }
};

} // namespace

CUnknown* CALLBACK CStandInNavigator::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CStandInNavigator* p = new (std::nothrow) CStandInNavigator(pUnk, phr);
    if (p == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return p;
}

CStandInNavigator::CStandInNavigator(LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseFilter(NAME("Stand-in DVD navigator"), pUnk, &m_lock, CLSID_DVDNavigator),
      m_pOutput(new (std::nothrow) CStandInVideoPin(this, &m_lock, phr)), m_control(this), m_info(this)
{
    if (m_pOutput == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    // The newest navigator becomes the target for events. The pointer holds no reference, so the
    // destructor has to clear it.
    Script& script = TheScript();
    CAutoLock lock(&script.lock);
    script.pLive = this;
}

CStandInNavigator::~CStandInNavigator()
{
    {
        Script& script = TheScript();
        CAutoLock lock(&script.lock);
        // If navigator A is made, then B, and A is destroyed first, the pointer names B and must
        // stay.
        if (script.pLive == this)
        {
            script.pLive = NULL;
        }
    }
    delete m_pOutput;
}

STDMETHODIMP CStandInNavigator::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IDvdControl2)
    {
        return GetInterface(static_cast<IDvdControl2*>(&m_control), ppv);
    }
    if (riid == IID_IDvdInfo2)
    {
        return GetInterface(static_cast<IDvdInfo2*>(&m_info), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CStandInNavigator::GetPin(int n)
{
    return n == 0 ? m_pOutput : NULL;
}

std::wstring CStandInNavigator::Folder()
{
    CAutoLock lock(&m_lock);
    return m_folder;
}

void CStandInNavigator::SetFolder(const std::wstring& folder)
{
    CAutoLock lock(&m_lock);
    m_folder = folder;
}

// Forwarding to the filter makes it and both member objects answer as one COM object, and a client
// holding this interface keeps the whole filter alive.
STDMETHODIMP CStandInDvdControl::QueryInterface(REFIID riid, void** ppv)
{
    return m_pOwner->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CStandInDvdControl::AddRef()
{
    return m_pOwner->AddRef();
}

STDMETHODIMP_(ULONG) CStandInDvdControl::Release()
{
    return m_pOwner->Release();
}

STDMETHODIMP CStandInDvdControl::SetDVDDirectory(LPCWSTR pszwPath)
{
    CheckPointer(pszwPath, E_POINTER);
    const DWORD attributes = GetFileAttributesW(pszwPath);
    // INVALID_FILE_ATTRIBUTES has the directory bit set too, so it needs its own test. A refused
    // path changes neither the stored folder nor the log.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    {
        return E_INVALIDARG;
    }
    m_pOwner->SetFolder(pszwPath);
    return Logged("SetDVDDirectory");
}

// The command completes at once, so ppCmd, which may be null, gets no command object to wait on.
// The menu is logged as its number: DVD_MENU_Root gives "ShowMenu 3".
STDMETHODIMP CStandInDvdControl::ShowMenu(DVD_MENU_ID MenuID, DWORD, IDvdCmd** ppCmd)
{
    if (ppCmd != NULL)
    {
        *ppCmd = NULL;
    }
    return Logged("ShowMenu " + std::to_string(static_cast<int>(MenuID)));
}

STDMETHODIMP CStandInDvdControl::Resume(DWORD, IDvdCmd** ppCmd)
{
    if (ppCmd != NULL)
    {
        *ppCmd = NULL;
    }
    return Logged("Resume");
}

STDMETHODIMP CStandInDvdControl::ReturnFromSubmenu(DWORD, IDvdCmd** ppCmd)
{
    if (ppCmd != NULL)
    {
        *ppCmd = NULL;
    }
    return Logged("ReturnFromSubmenu");
}

STDMETHODIMP CStandInDvdControl::PlayPrevChapter(DWORD, IDvdCmd** ppCmd)
{
    if (ppCmd != NULL)
    {
        *ppCmd = NULL;
    }
    return Logged("PlayPrevChapter");
}

STDMETHODIMP CStandInDvdControl::PlayNextChapter(DWORD, IDvdCmd** ppCmd)
{
    if (ppCmd != NULL)
    {
        *ppCmd = NULL;
    }
    return Logged("PlayNextChapter");
}

STDMETHODIMP CStandInDvdInfo::QueryInterface(REFIID riid, void** ppv)
{
    return m_pOwner->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CStandInDvdInfo::AddRef()
{
    return m_pOwner->AddRef();
}

STDMETHODIMP_(ULONG) CStandInDvdInfo::Release()
{
    return m_pOwner->Release();
}

STDMETHODIMP CStandInDvdInfo::GetCurrentUOPS(ULONG* pulUOPs)
{
    CheckPointer(pulUOPs, E_POINTER);
    Script& script = TheScript();
    CAutoLock lock(&script.lock);
    *pulUOPs = script.prohibited;
    return S_OK;
}

STDMETHODIMP CStandInDvdInfo::GetCurrentDomain(DVD_DOMAIN* pDomain)
{
    CheckPointer(pDomain, E_POINTER);
    Script& script = TheScript();
    CAutoLock lock(&script.lock);
    *pDomain = script.domain;
    return S_OK;
}

STDMETHODIMP CStandInDvdInfo::GetDVDDirectory(LPWSTR pszwPath, ULONG ulMaxSize, ULONG* pulActualSize)
{
    CheckPointer(pszwPath, E_POINTER);
    CheckPointer(pulActualSize, E_POINTER);
    // The size counts the terminator and is reported before the length check, so a caller refused
    // with E_INVALIDARG knows what to allocate: D:\VIDEO_TS needs 12 characters.
    const std::wstring folder = m_pOwner->Folder();
    *pulActualSize = static_cast<ULONG>(folder.size() + 1);
    if (ulMaxSize < folder.size() + 1)
    {
        return E_INVALIDARG;
    }
    lstrcpynW(pszwPath, folder.c_str(), static_cast<int>(ulMaxSize));
    return S_OK;
}

// The test's script: the prohibited-operations mask and the domain every navigator answers.
extern "C" HRESULT WINAPI StandInNavigatorScript(ULONG prohibited, LONG domain)
{
    Script& script = TheScript();
    CAutoLock lock(&script.lock);
    // A navigator already in a graph answers with the new values at once, because the information
    // methods read them on demand.
    script.prohibited = prohibited;
    script.domain = static_cast<DVD_DOMAIN>(domain);
    return S_OK;
}

// The disc commands given since the last call, one per line; the log starts again empty.
extern "C" HRESULT WINAPI StandInNavigatorTakeCalls(char* buffer, ULONG size)
{
    CheckPointer(buffer, E_POINTER);
    Script& script = TheScript();
    CAutoLock lock(&script.lock);
    std::string text;
    for (const std::string& call : script.calls)
    {
        text += call + "\n";
    }
    // The log is cleared only after a copy that fits, so a refused caller can retry without losing
    // calls. "Resume" then "ShowMenu 3" takes 18 characters with line ends, so size must be at
    // least 19.
    if (size < text.size() + 1)
    {
        return E_OUTOFMEMORY;
    }
    lstrcpynA(buffer, text.c_str(), static_cast<int>(size));
    script.calls.clear();
    return S_OK;
}

// Sends a disc event into the graph of the navigator made last, as the navigator would.
extern "C" HRESULT WINAPI StandInNavigatorSendEvent(LONG code, LONG_PTR parameter)
{
    Script& script = TheScript();
    // Held across NotifyEvent, so the navigator's destructor, which needs this lock to clear
    // pLive, waits until the event is sent.
    CAutoLock lock(&script.lock);
    if (script.pLive == NULL)
    {
        return E_UNEXPECTED;
    }
    return script.pLive->NotifyEvent(code, parameter, 0);
}
