// The encoder module's entry points, class-factory table and registration. Besides the
// DirectShow filters category, the encoder is listed in the audio compressor category so that
// capture and conversion graphs offer it as an audio compressor.
#include <streams.h>

#include "CAboutProperties.h"
#include "CSpeechEncoderFilter.h"
#include "CSpeechEncoderProperties.h"
#include "EncoderOptionsKey.h"
#include "KqelMediaType.h"
#include "UlvadeGuids.h"

namespace {

const WCHAR kFilterName[] = L"Kova Speech Encoder";
const DWORD kMerit = 0x200000;

const AMOVIESETUP_MEDIATYPE sudInputType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};
const AMOVIESETUP_MEDIATYPE sudOutputType = {&MEDIATYPE_Audio, &MEDIASUBTYPE_KQEL};

const AMOVIESETUP_PIN sudPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudInputType},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, NULL, 1, &sudOutputType},
};

const AMOVIESETUP_FILTER sudFilter = {&CLSID_QelEncoder, kFilterName, kMerit, 2, sudPins};

HRESULT CreateMapper(IFilterMapper2** ppMapper)
{
    return CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                            reinterpret_cast<void**>(ppMapper));
}

} // namespace

CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_QelEncoder, CSpeechEncoderFilter::CreateInstance, NULL, &sudFilter},
    {L"Kova Speech Encoder Property Page", &CLSID_QelEncoderPropertyPage, CSpeechEncoderProperties::CreateInstance,
     NULL, NULL},
    {L"Kova About Page", &CLSID_QelEncoderAboutPage, CAboutProperties::CreateInstance, NULL, NULL},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pv)
{
    return DllEntryPoint(hInstance, dwReason, pv);
}

STDAPI DllRegisterServer()
{
    HRESULT hr = AMovieDllRegisterServer2(TRUE);
    if (FAILED(hr))
    {
        return hr;
    }
    IFilterMapper2* pMapper = NULL;
    hr = CreateMapper(&pMapper);
    if (FAILED(hr))
    {
        return hr;
    }
    REGFILTER2 rf2 = {};
    rf2.dwVersion = 1;
    rf2.dwMerit = sudFilter.dwMerit;
    rf2.cPins = sudFilter.nPins;
    rf2.rgPins = sudFilter.lpPin;
    hr =
        pMapper->RegisterFilter(CLSID_QelEncoder, kFilterName, NULL, &CLSID_AudioCompressorCategory, kFilterName, &rf2);
    pMapper->Release();
    return hr;
}

STDAPI DllUnregisterServer()
{
    HRESULT hr = AMovieDllRegisterServer2(FALSE);
    if (FAILED(hr))
    {
        return hr;
    }
    DeleteEncoderOptionsKey();
    IFilterMapper2* pMapper = NULL;
    hr = CreateMapper(&pMapper);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pMapper->UnregisterFilter(&CLSID_AudioCompressorCategory, kFilterName, CLSID_QelEncoder);
    pMapper->Release();
    return hr;
}
