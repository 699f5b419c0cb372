// Converts a PCM stream with an ACM codec in whole blocks. The codec takes only whole source
// blocks, so the tail of each call that does not fill one is held and goes first into the
// next call; Flush pads the last tail with silence to one block.
#pragma once

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstdint>
#include <vector>

class CAcmStreamEncoder
{
public:
    CAcmStreamEncoder();
    ~CAcmStreamEncoder();
    CAcmStreamEncoder(const CAcmStreamEncoder&) = delete;
    CAcmStreamEncoder& operator=(const CAcmStreamEncoder&) = delete;

    // `format` is the target WAVEFORMATEX with its extra bytes.
    HRESULT Open(const WAVEFORMATEX& pcm, const std::vector<uint8_t>& format);
    void Close();

    // Appends the blocks coded from the held tail and `size` more bytes of PCM to `out`.
    HRESULT Encode(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
    HRESULT Flush(std::vector<uint8_t>& out);
    // Drops the held tail (after a flush of the stream).
    void Reset() { m_held.clear(); }

    // PCM bytes that make one coded block.
    DWORD SourceBlockBytes() const { return m_sourceBlock; }
    DWORD CodedBlockBytes() const { return m_codedBlock; }

private:
    HRESULT Convert(const uint8_t* data, DWORD size, DWORD* used, std::vector<uint8_t>& out);

    HACMSTREAM m_stream;
    WAVEFORMATEX m_pcm;
    DWORD m_sourceBlock;
    DWORD m_codedBlock;
    std::vector<uint8_t> m_held;
};
