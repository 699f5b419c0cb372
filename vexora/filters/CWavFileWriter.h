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
    // Finishes the file; when the disk fills up meanwhile, keeps what fits (as below).
    HRESULT Finish();
    // After a failed write: keeps the whole blocks written before it that fit, with the
    // headers, in the room the file holds on disk, and finishes the file there.
    HRESULT FinishAfterFailure();

    bool IsOpen() const { return m_file.IsOpen(); }
    uint64_t DataBytes() const { return m_dataBytes; }

    // Samples per channel that `bytes` of data in `format` hold.
    static uint32_t SampleCount(const std::vector<uint8_t>& format, uint64_t bytes);

private:
    HRESULT CloseFile();

    CFileOutput m_file;
    std::vector<uint8_t> m_format;
    uint64_t m_factPosition;
    uint64_t m_dataPosition;
    uint64_t m_dataBytes;
};
