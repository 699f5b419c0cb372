#include "CaptionStandIns.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "CTestPushSource.h"
#include "CTransformFilter.h"
#include "CaptureTestSupport.h"
#include "TestRegistry.h"
#include "TestStreamPlan.h"

namespace {

// {B2EB86EB-DA20-4544-9715-FA1A27EC6FE5}
const CLSID kCaptionedSourceClass = {0xb2eb86eb, 0xda20, 0x4544, {0x97, 0x15, 0xfa, 0x1a, 0x27, 0xec, 0x6f, 0xe5}};

const REFERENCE_TIME kFrameTime = 10000000 / CaptionedSource::kFramesPerSecond;

// An RGB24 picture: the platform's renderer of RGB32 presents through a window of the graph's
// thread and can hold a stream that a stop on that thread waits for.
CMediaType PictureType(LONG width, LONG height)
{
    CMediaType type;
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (info == NULL)
    {
        return type;
    }
    std::memset(info, 0, sizeof(VIDEOINFOHEADER));
    info->AvgTimePerFrame = kFrameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 3);
    type.SetType(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB24);
    type.SetFormatType(&FORMAT_VideoInfo);
    type.SetTemporalCompression(FALSE);
    type.SetSampleSize(info->bmiHeader.biSizeImage);
    return type;
}

// The caption picture the decoder draws: a strip as a caption line would fill.
const LONG kCaptionWidth = 64;
const LONG kCaptionHeight = 16;

class CRecordingLine21Decoder : public CTransformFilter, public IAMLine21Decoder
{
public:
    CRecordingLine21Decoder() : CTransformFilter(NAME("Line 21 decoder stand-in"), NULL, CLSID_Line21Decoder) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        CheckPointer(ppv, E_POINTER);
        if (riid == IID_IAMLine21Decoder)
        {
            return GetInterface(static_cast<IAMLine21Decoder*>(this), ppv);
        }
        return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT CheckInputType(const CMediaType* pType) override
    {
        return *pType->Type() == MEDIATYPE_AUXLine21Data ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT CheckTransform(const CMediaType* pIn, const CMediaType* pOut) override
    {
        return SUCCEEDED(CheckInputType(pIn)) && *pOut == PictureType(kCaptionWidth, kCaptionHeight)
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType* pType) override
    {
        if (position < 0)
        {
            return E_INVALIDARG;
        }
        if (position > 0)
        {
            return VFW_S_NO_MORE_ITEMS;
        }
        *pType = PictureType(kCaptionWidth, kCaptionHeight);
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override
    {
        return RequestAllocatorBuffers(pAllocator, pRequest, 1, kCaptionWidth * kCaptionHeight * 3);
    }
    // Shown captions are drawn white, hidden ones leave the strip black.
    HRESULT Transform(IMediaSample*, IMediaSample* pOut) override
    {
        BYTE* pData = NULL;
        HRESULT hr = pOut->GetPointer(&pData);
        if (FAILED(hr))
        {
            return hr;
        }
        const long length = kCaptionWidth * kCaptionHeight * 3;
        CAutoLock lock(&m_csStates);
        std::memset(pData, m_state == AM_L21_CCSTATE_On ? 0xFF : 0x00, static_cast<size_t>(length));
        ++m_decoded;
        return pOut->SetActualDataLength(length);
    }

    STDMETHODIMP GetDecoderLevel(AM_LINE21_CCLEVEL* pLevel) override
    {
        CheckPointer(pLevel, E_POINTER);
        *pLevel = AM_L21_CCLEVEL_TC2;
        return S_OK;
    }
    STDMETHODIMP GetCurrentService(AM_LINE21_CCSERVICE* pService) override
    {
        CheckPointer(pService, E_POINTER);
        *pService = AM_L21_CCSERVICE_Caption1;
        return S_OK;
    }
    STDMETHODIMP SetCurrentService(AM_LINE21_CCSERVICE) override { return E_NOTIMPL; }
    STDMETHODIMP GetServiceState(AM_LINE21_CCSTATE* pState) override
    {
        CheckPointer(pState, E_POINTER);
        CAutoLock lock(&m_csStates);
        *pState = m_state;
        return S_OK;
    }
    STDMETHODIMP SetServiceState(AM_LINE21_CCSTATE state) override
    {
        if (state != AM_L21_CCSTATE_Off && state != AM_L21_CCSTATE_On)
        {
            return E_INVALIDARG;
        }
        CAutoLock lock(&m_csStates);
        m_state = state;
        m_given.push_back(state);
        return S_OK;
    }
    STDMETHODIMP GetOutputFormat(BITMAPINFOHEADER*) override { return E_NOTIMPL; }
    STDMETHODIMP SetOutputFormat(BITMAPINFO*) override { return E_NOTIMPL; }
    STDMETHODIMP GetBackgroundColor(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetBackgroundColor(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetRedrawAlways(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRedrawAlways(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetDrawBackgroundMode(AM_LINE21_DRAWBGMODE*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDrawBackgroundMode(AM_LINE21_DRAWBGMODE) override { return E_NOTIMPL; }

    std::vector<AM_LINE21_CCSTATE> Given()
    {
        CAutoLock lock(&m_csStates);
        return m_given;
    }
    long Decoded()
    {
        CAutoLock lock(&m_csStates);
        return m_decoded;
    }

private:
    CCritSec m_csStates;
    // The platform decoder starts with its captions on.
    AM_LINE21_CCSTATE m_state = AM_L21_CCSTATE_On;
    std::vector<AM_LINE21_CCSTATE> m_given;
    long m_decoded = 0;
};

CRecordingLine21Decoder* DecoderOf(const ComPtr<IUnknown>& made)
{
    ComPtr<IAMLine21Decoder> control;
    return SUCCEEDED(made.As(IID_IAMLine21Decoder, control)) ? static_cast<CRecordingLine21Decoder*>(control.Get())
                                                             : NULL;
}

// A plan of `frames` samples of `bytes` bytes each, one a frame time, that a seek restarts.
TestStreamPlan FramePlan(const CMediaType& type, int frames, long bytes, std::function<void(int n, BYTE* data)> fill)
{
    TestStreamPlan plan;
    plan.type = type;
    plan.samples = frames;
    plan.bufferSize = bytes;
    plan.fill = [bytes, fill](int n, BYTE* data, long capacity) {
        if (capacity < bytes)
        {
            return 0L;
        }
        fill(n, data);
        return bytes;
    };
    plan.start = [](int n) { return n * kFrameTime; };
    plan.stop = [](int n) { return (n + 1) * kFrameTime; };
    plan.seekable = true;
    return plan;
}

// The picture of frame n is the colour of the known animation's step n.
std::vector<TestStreamPlan> CaptionedPlans(int frames)
{
    const long pictureBytes = CaptionedSource::kPictureWidth * CaptionedSource::kPictureHeight * 3;
    TestStreamPlan picture = FramePlan(PictureType(CaptionedSource::kPictureWidth, CaptionedSource::kPictureHeight),
                                       frames, pictureBytes, [pictureBytes](int n, BYTE* data) {
                                           const COLORREF colour = AnimationWindow::ColourOfStep(n);
                                           for (long i = 0; i < pictureBytes; i += 3)
                                           {
                                               data[i] = GetBValue(colour);
                                               data[i + 1] = GetGValue(colour);
                                               data[i + 2] = GetRValue(colour);
                                           }
                                       });
    CMediaType line21;
    line21.SetType(&MEDIATYPE_AUXLine21Data);
    line21.SetSubtype(&MEDIASUBTYPE_Line21_BytePair);
    line21.SetSampleSize(2);
    // Each frame carries one byte pair, a resume-caption-loading control code.
    TestStreamPlan captions = FramePlan(line21, frames, 2, [](int, BYTE* data) {
        data[0] = 0x14;
        data[1] = 0x20;
    });
    return {picture, captions};
}

class CCaptionedSourceFilter : public CTestPushSource, public IFileSourceFilter
{
public:
    CCaptionedSourceFilter(int frames, HRESULT* phr)
        : CTestPushSource(NULL, kCaptionedSourceClass, CaptionedPlans(frames), phr)
    {
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        CheckPointer(ppv, E_POINTER);
        if (riid == IID_IFileSourceFilter)
        {
            return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
        }
        return CTestPushSource::NonDelegatingQueryInterface(riid, ppv);
    }

    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE*) override
    {
        CheckPointer(name, E_POINTER);
        m_name = name;
        return S_OK;
    }
    STDMETHODIMP GetCurFile(LPOLESTR* pName, AM_MEDIA_TYPE* pType) override
    {
        CheckPointer(pName, E_POINTER);
        const size_t bytes = (m_name.size() + 1) * sizeof(wchar_t);
        *pName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (*pName == NULL)
        {
            return E_OUTOFMEMORY;
        }
        std::memcpy(*pName, m_name.c_str(), bytes);
        if (pType != NULL)
        {
            std::memset(pType, 0, sizeof(AM_MEDIA_TYPE));
        }
        return S_OK;
    }

private:
    std::wstring m_name;
};

template <class T>
HRESULT MadeObject(T* pObject, HRESULT hr, REFIID riid, void** ppv)
{
    if (pObject == NULL)
    {
        return E_OUTOFMEMORY;
    }
    pObject->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
    {
        hr = pObject->NonDelegatingQueryInterface(riid, ppv);
    }
    pObject->NonDelegatingRelease();
    return hr;
}

// {D2621543-2B5C-46F6-9D29-77830E60807F}: the subtype the platform's file reader gives the file.
const GUID kCaptionedFileSubtype = {0xd2621543, 0x2b5c, 0x46f6, {0x9d, 0x29, 0x77, 0x83, 0x0e, 0x60, 0x80, 0x7f}};

std::wstring PatternKey()
{
    return L"Media Type\\" + RegistryGuidText(MEDIATYPE_Stream) + L"\\" + RegistryGuidText(kCaptionedFileSubtype);
}

bool WriteKey(const std::wstring& path, const std::vector<std::pair<std::wstring, std::wstring>>& values)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
    {
        return false;
    }
    bool written = true;
    for (const auto& value : values)
    {
        written =
            written &&
            RegSetValueExW(key, value.first.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.second.c_str()),
                           static_cast<DWORD>((value.second.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return written;
}

} // namespace

Line21DecoderStandIn::Line21DecoderStandIn()
{
    StandIn(CLSID_Line21Decoder);
}

HRESULT STDMETHODCALLTYPE Line21DecoderStandIn::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = NULL;
    if (pOuter != NULL)
    {
        return CLASS_E_NOAGGREGATION;
    }
    CRecordingLine21Decoder* pDecoder = new (std::nothrow) CRecordingLine21Decoder();
    const HRESULT hr = MadeObject(pDecoder, S_OK, riid, ppv);
    if (SUCCEEDED(hr))
    {
        m_made.push_back(ComPtr<IUnknown>(static_cast<IUnknown*>(*ppv)));
    }
    return hr;
}

std::vector<AM_LINE21_CCSTATE> Line21DecoderStandIn::StatesGiven() const
{
    CRecordingLine21Decoder* pDecoder = m_made.empty() ? NULL : DecoderOf(m_made.back());
    return pDecoder != NULL ? pDecoder->Given() : std::vector<AM_LINE21_CCSTATE>();
}

long Line21DecoderStandIn::SamplesDecoded() const
{
    CRecordingLine21Decoder* pDecoder = m_made.empty() ? NULL : DecoderOf(m_made.back());
    return pDecoder != NULL ? pDecoder->Decoded() : 0;
}

const char CaptionedSource::kFileMark[] = "KOVACC";

CaptionedSource::CaptionedSource(int seconds) : m_seconds(seconds)
{
    // The file type as a program installing a source registers it: by the bytes its files start
    // with ("KOVACC"), which the platform's graph checks for every name it is given.
    m_keysMade = WriteKey(PatternKey(),
                          {{L"0", L"0,6,,4B4F56414343"}, {L"Source Filter", RegistryGuidText(kCaptionedSourceClass)}});
    if (m_keysMade)
    {
        StandIn(kCaptionedSourceClass);
    }
}

CaptionedSource::~CaptionedSource()
{
    RegDeleteKeyW(HKEY_CLASSES_ROOT, PatternKey().c_str());
}

HRESULT STDMETHODCALLTYPE CaptionedSource::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = NULL;
    if (pOuter != NULL)
    {
        return CLASS_E_NOAGGREGATION;
    }
    HRESULT hr = S_OK;
    CCaptionedSourceFilter* pSource = new (std::nothrow) CCaptionedSourceFilter(m_seconds * kFramesPerSecond, &hr);
    return MadeObject(pSource, hr, riid, ppv);
}
