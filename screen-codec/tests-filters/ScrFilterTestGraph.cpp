/*
 * Registers the two codec modules, creates filters by class id and drives a filter graph around
 * them. A ScrTestGraph is used in a fixed order: Add the filters, Connect them pin to pin, then
 * RunToCompletion. COM must be initialized throughout, so a ScrFilterModules object has to outlive
 * the graphs and filters. The functions that hand out a filter or pin also hand out a reference
 * that the caller releases.
 */
#include "ScrFilterTestGraph.h"

#include "ScrFormatTail.h"
#include "ScrTestModule.h"

// {E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrEncoder = {0xE2B7DC23, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// {E2B7DC46-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrDecoder = {0xE2B7DC46, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};
// DirectShow's usual form for a FOURCC subtype: the code in the first field, the rest fixed.
const GUID MEDIASUBTYPE_ScrKscr = {kScrFourCC, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Gives E_FAIL when the module has no DllRegisterServer export. The module can be unloaded
// afterwards, because COM loads it again when a filter is created.
HRESULT ScrFilterModules::RegisterModule(const char* unixPath)
{
    HMODULE module = LoadLibraryA(ScrWindowsPath(unixPath).c_str());
    if (module == NULL)
        return HRESULT_FROM_WIN32(GetLastError());
    auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    const HRESULT hr = reg ? reg() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

ScrFilterModules::ScrFilterModules() : m_com(CoInitializeEx(NULL, COINIT_MULTITHREADED))
{
}

ScrFilterModules::~ScrFilterModules()
{
    // Each successful CoInitializeEx, S_FALSE included, needs one CoUninitialize; a failed one
    // must have none.
    if (SUCCEEDED(m_com))
        CoUninitialize();
}

HRESULT ScrFilterModules::Register()
{
    // The static runs the registration once per process and keeps its result, so a failure is
    // returned again and not retried. The second module is tried only if the first succeeded.
    static const HRESULT hr = [] {
        HRESULT result = RegisterModule(PALLOX_DLL_PATH);
        if (SUCCEEDED(result))
            result = RegisterModule(QUENBY_DLL_PATH);
        return result;
    }();
    return hr;
}

IBaseFilter* CreateFilter(REFCLSID clsid)
{
    IBaseFilter* pFilter = NULL;
    CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&pFilter));
    return pFilter;
}

IPin* FindPin(IBaseFilter* pFilter, const wchar_t* id)
{
    IPin* pPin = NULL;
    pFilter->FindPin(id, &pPin);
    return pPin;
}

// index counts only pins of the wanted direction, because the decrement is skipped when the
// direction differs. For pins in, out, out, index 1 gives the second output. Passed-over pins are
// released; the found one keeps its reference for the caller.
IPin* PinByDirection(IBaseFilter* pFilter, PIN_DIRECTION direction, int index)
{
    IEnumPins* pEnum = NULL;
    if (FAILED(pFilter->EnumPins(&pEnum)))
        return NULL;
    IPin* pPin = NULL;
    IPin* pFound = NULL;
    while (pFound == NULL && pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        PIN_DIRECTION dir;
        pPin->QueryDirection(&dir);
        if (dir == direction && index-- == 0)
            pFound = pPin;
        else
            pPin->Release();
    }
    pEnum->Release();
    return pFound;
}

CMediaType RgbVideoType(LONG width, LONG height, WORD bitCount, const GUID& subtype)
{
    CMediaType mt;
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    ZeroMemory(pvi, sizeof(VIDEOINFOHEADER));
    // In units of 100 ns, so about 30 frames a second.
    pvi->AvgTimePerFrame = 333333;
    pvi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pvi->bmiHeader.biWidth = width;
    pvi->bmiHeader.biHeight = height;
    pvi->bmiHeader.biPlanes = 1;
    pvi->bmiHeader.biBitCount = bitCount;
    pvi->bmiHeader.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes. A negative height means top-down rows and counts by its magnitude.
    const LONGLONG stride = ((static_cast<LONGLONG>(width) * bitCount + 31) / 32) * 4;
    pvi->bmiHeader.biSizeImage = static_cast<DWORD>(stride * (height < 0 ? -height : height));
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&FORMAT_VideoInfo);
    mt.SetSampleSize(pvi->bmiHeader.biSizeImage);
    mt.SetTemporalCompression(FALSE);
    return mt;
}

std::vector<ScrTestSample> PictureSamples(const ScrTestPictures& pictures, int frames)
{
    std::vector<ScrTestSample> samples;
    for (int i = 0; i < frames; ++i)
        samples.push_back({pictures.Frame(i), true});
    return samples;
}

ScrTestGraph::ScrTestGraph() : m_pGraph(NULL)
{
    CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     reinterpret_cast<void**>(&m_pGraph));
}

ScrTestGraph::~ScrTestGraph()
{
    if (m_pGraph != NULL)
    {
        Stop();
        m_pGraph->Release();
    }
}

HRESULT ScrTestGraph::Add(IBaseFilter* pFilter, const wchar_t* name)
{
    // A null from CreateFilter can be passed straight in and comes back as E_POINTER.
    if (m_pGraph == NULL || pFilter == NULL)
        return E_POINTER;
    return m_pGraph->AddFilter(pFilter, name);
}

HRESULT ScrTestGraph::Connect(IBaseFilter* pFrom, IBaseFilter* pTo)
{
    IPin* pOut = PinByDirection(pFrom, PINDIR_OUTPUT);
    IPin* pIn = PinByDirection(pTo, PINDIR_INPUT);
    HRESULT hr = E_FAIL;
    if (pOut != NULL && pIn != NULL)
        hr = m_pGraph->ConnectDirect(pOut, pIn, NULL);
    if (pOut != NULL)
        pOut->Release();
    if (pIn != NULL)
        pIn->Release();
    return hr;
}

// The result stays 0 when the graph cannot run or the time-out passes, so callers compare it with
// EC_COMPLETE. The graph is stopped in either case.
long ScrTestGraph::RunToCompletion(DWORD ms)
{
    IMediaControl* pControl = NULL;
    IMediaEvent* pEvent = NULL;
    long code = 0;
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl))) &&
        SUCCEEDED(m_pGraph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&pEvent))) &&
        SUCCEEDED(pControl->Run()))
        pEvent->WaitForCompletion(static_cast<long>(ms), &code);
    if (pControl != NULL)
    {
        pControl->Stop();
        pControl->Release();
    }
    if (pEvent != NULL)
        pEvent->Release();
    return code;
}

HRESULT ScrTestGraph::Stop()
{
    IMediaControl* pControl = NULL;
    HRESULT hr = m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&pControl));
    if (FAILED(hr))
        return hr;
    hr = pControl->Stop();
    pControl->Release();
    return hr;
}
