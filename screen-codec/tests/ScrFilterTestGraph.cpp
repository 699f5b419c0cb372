/*
 * Registers the two filter modules under test and supplies the uncompressed media type and picture
 * samples that the graphs start from.
 */
#include "ScrFilterTestGraph.h"

#include "TestMediaTypes.h"
#include "WinePath.h"

// {E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}
const CLSID CLSID_ScrEncoder = {0xE2B7DC23, 0x38C5, 0x11D5, {0x91, 0xF6, 0x00, 0x10, 0x4B, 0xDB, 0x8F, 0xF9}};

HRESULT ScrFilterModules::RegisterModule(const char* unixPath)
{
    HMODULE module = LoadLibraryA(WinePath(unixPath).c_str());
    if (module == NULL)
        return HRESULT_FROM_WIN32(GetLastError());
    auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    // A module without the export counts as a failure, and the module is unloaded on either path.
    const HRESULT hr = reg ? reg() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

HRESULT ScrFilterModules::Register()
{
    // The static initialiser runs once per process and keeps its result, failures included, so
    // later tests get the same HRESULT without a new attempt. The second module is tried only
    // after the first succeeded.
    static const HRESULT hr = [] {
        HRESULT result = RegisterModule(PALLOX_DLL_PATH);
        if (SUCCEEDED(result))
            result = RegisterModule(QUENBY_DLL_PATH);
        return result;
    }();
    return hr;
}

CMediaType RgbVideoType(LONG width, LONG height, WORD bitCount, const GUID& subtype)
{
    CMediaType mt;
    MakeVideoType(&mt, subtype, bitCount, BI_RGB, width, height, kScrFrameTime);
    return mt;
}

std::vector<TestSample> PictureSamples(const ScrTestPictures& pictures, int frames)
{
    std::vector<TestSample> samples;
    for (int i = 0; i < frames; ++i)
        samples.push_back({pictures.Frame(i), true});
    return samples;
}
