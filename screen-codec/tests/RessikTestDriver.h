// The built driver module, loaded and registered once per test program, and
// small helpers around the compression manager.
#pragma once

#include <windows.h>
#include <vfw.h>

#include <cstdint>
#include <string>
#include <vector>

class ScrTestPictures;

constexpr DWORD kKscr = mmioFOURCC('K', 'S', 'C', 'R');

class RessikTestDriver
{
public:
    // Loads RessikE.dll and runs its DllRegisterServer (once).
    static RessikTestDriver& Instance();

    std::string Path() const { return m_path; }
    HMODULE Module() const { return m_module; }
    DRIVERPROC DriverProc() const { return m_driverProc; }
    HRESULT Register();
    HRESULT Unregister();

private:
    RessikTestDriver();

    std::string m_path;
    HMODULE m_module;
    DRIVERPROC m_driverProc;
};

// A bottom-up 24-bit bitmap header of the given geometry.
BITMAPINFOHEADER RgbHeader(LONG width, LONG height, WORD bitCount = 24);

// Writes the codec settings key the driver and the encoder filter share.
void WriteCodecKey(DWORD spacing, DWORD quality);
// Reads one DWORD of that key; false when missing.
bool ReadCodecKey(const char* name, DWORD* value);

struct CodedFrame
{
    std::vector<uint8_t> data;
    bool keyFrame;
};

// Compresses the first `frames` test pictures through an open compressor,
// with the index flags the driver returns; `keyFrameRequests` lists frames
// for which a key frame is asked.
std::vector<CodedFrame> CompressThroughManager(HIC hic, const ScrTestPictures& pictures, int frames,
                                               const std::vector<int>& keyFrameRequests = {});
