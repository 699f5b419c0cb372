/*
 * Gives the codec tests one shared, registered copy of the driver module, access to its registry
 * settings, and a way to compress test pictures. The module is loaded and registered when the
 * instance is first asked for. The compression helper takes a compressor that is already open and
 * leaves closing it to the caller.
 */
#include "RessikTestDriver.h"

#include "ScrCodecState.h"
#include "ScrFormatTail.h"
#include "ScrTestPictures.h"
#include "WinePath.h"

#include <algorithm>

RessikTestDriver& RessikTestDriver::Instance()
{
    // Built on the first call. Nothing in the class frees the module, so the handle and DriverProc
    // stay usable until the process ends.
    static RessikTestDriver driver;
    return driver;
}

// The initializers depend on the declaration order in the header: path, then module, then
// procedure. The result of registering is dropped here; call Register() again to see it.
RessikTestDriver::RessikTestDriver()
    : m_path(WinePath(RESSIK_DLL_PATH)), m_module(LoadLibraryA(m_path.c_str())),
      m_driverProc(reinterpret_cast<DRIVERPROC>(reinterpret_cast<void*>(GetProcAddress(m_module, "DriverProc"))))
{
    Register();
}

HRESULT RessikTestDriver::Register()
{
    auto fn = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(m_module, "DllRegisterServer")));
    return fn ? fn() : E_FAIL;
}

HRESULT RessikTestDriver::Unregister()
{
    auto fn = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(m_module, "DllUnregisterServer")));
    return fn ? fn() : E_FAIL;
}

BITMAPINFOHEADER RgbHeader(LONG width, LONG height, WORD bitCount)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes. A negative, top-down height counts by its magnitude.
    header.biSizeImage = static_cast<DWORD>(((width * bitCount + 31) / 32) * 4 * (height < 0 ? -height : height));
    return header;
}

void WriteCodecKey(DWORD spacing, DWORD quality)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kScrCodecKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, "KeyFrameSpacing", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&spacing), sizeof spacing);
    RegSetValueExA(key, "QFactor", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&quality), sizeof quality);
    RegCloseKey(key);
}

bool ReadCodecKey(const char* name, DWORD* value)
{
    DWORD size = sizeof *value;
    return RegGetValueA(HKEY_LOCAL_MACHINE, kScrCodecKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) ==
           ERROR_SUCCESS;
}

std::vector<CodedFrame> CompressThroughManager(HIC hic, const ScrTestPictures& pictures, int frames,
                                               const std::vector<int>& keyFrameRequests)
{
    BITMAPINFOHEADER in = RgbHeader(pictures.Width(), pictures.Height());
    // Room for the format data that follows the header, since the driver fills in its whole format
    // through &out.header.
    struct
    {
        BITMAPINFOHEADER header;
        SCR_FORMAT_TAIL tail;
    } out{};
    std::vector<CodedFrame> coded;
    if (ICCompressGetFormat(hic, &in, &out.header) != ICERR_OK || ICCompressBegin(hic, &in, &out.header) != ICERR_OK)
        return coded;
    std::vector<uint8_t> buffer(ICCompressGetSize(hic, &in, &out.header));
    for (int i = 0; i < frames; ++i)
    {
        std::vector<uint8_t> picture = pictures.Frame(i);
        const bool request = std::find(keyFrameRequests.begin(), keyFrameRequests.end(), i) != keyFrameRequests.end();
        DWORD flags = request ? AVIIF_KEYFRAME : 0;
        DWORD ckid = 0;
        if (ICCompress(hic, request ? ICCOMPRESS_KEYFRAME : 0, &out.header, buffer.data(), &in, picture.data(), &ckid,
                       &flags, i, 0, 0, nullptr, nullptr) != ICERR_OK)
            break;
        // The buffer has the worst-case size and is reused, so only the bytes the driver reports
        // in biSizeImage are kept.
        coded.push_back({std::vector<uint8_t>(buffer.begin(), buffer.begin() + out.header.biSizeImage),
                         (flags & AVIIF_KEYFRAME) != 0});
    }
    ICCompressEnd(hic);
    return coded;
}
