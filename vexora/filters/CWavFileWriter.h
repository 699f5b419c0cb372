// Writes a RIFF WAVE file: 'fmt ' (the whole WAVEFORMATEX with cbSize and its extra bytes),
// 'fact' (the sample count, for every format but PCM) and 'data'. The sizes and the sample
// count are filled in when the file is finished.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CFileOutput.h"

class CWavFileWriter
{
public:
    CWavFileWriter();

    // `format` holds a WAVEFORMATEX followed by its cbSize extra bytes.
    HRESULT Open(const std::wstring& path, const std::vector<uint8_t>& format);
    HRESULT Write(const void* data, uint32_t size);
    HRESULT Finish();
    void Abort();

    bool IsOpen() const { return m_file.IsOpen(); }
    uint64_t DataBytes() const { return m_dataBytes; }

    // Samples per channel that `bytes` of data in `format` hold.
    static uint32_t SampleCount(const std::vector<uint8_t>& format, uint64_t bytes);

private:
    CFileOutput m_file;
    std::vector<uint8_t> m_format;
    uint64_t m_factPosition;
    uint64_t m_dataPosition;
    uint64_t m_dataBytes;
};
