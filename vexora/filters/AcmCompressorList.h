// The system's ACM audio codecs as entries of the toolkit's audio compressor list. Each
// format tag that an installed driver can produce from PCM is one entry, named like a device
// of the audio compressor category: "@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\"
// followed by the tag in decimal and the tag's name, e.g. "...\17IMA ADPCM"; the friendly
// name is the tag's name.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <cstdint>
#include <string>
#include <vector>

struct AcmCompressorEntry
{
    std::wstring name;
    std::wstring friendlyName;
    WORD formatTag;
};

extern const wchar_t kAcmCompressorMonikerPrefix[];

std::vector<AcmCompressorEntry> EnumerateAcmCompressors();

// The format tag an entry name of this kind names; false for any other name.
bool AcmFormatTagOfName(const std::wstring& name, WORD& formatTag);

// The format (a WAVEFORMATEX with its extra bytes) that the codec of `formatTag` makes from
// `pcm`; fails when no installed codec converts that PCM to that tag.
HRESULT SuggestAcmFormat(WORD formatTag, const WAVEFORMATEX& pcm, std::vector<uint8_t>& format);
