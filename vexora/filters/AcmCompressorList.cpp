/*
 * Lists the audio formats that installed ACM codecs can make from PCM, and turns list names back
 * into format tags. Enumeration first gathers distinct tags through a callback, then keeps those
 * for which SuggestAcmFormat succeeds on a trial PCM format. The same function supplies the real
 * output format, so a listed tag has passed the very test used later, though perhaps at another
 * rate or channel count.
 */
#include "AcmCompressorList.h"

#include <msacm.h>
#include <vfwmsgs.h>

#include <algorithm>

const wchar_t kAcmCompressorMonikerPrefix[] = L"@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\";

namespace {

struct TagList
{
    std::vector<std::pair<WORD, std::wstring>> tags;
};

// Runs inside a C interface, so no exception may leave it. A failed allocation returns FALSE,
// which ends the enumeration and keeps the tags gathered so far.
BOOL CALLBACK CollectFormatTag(HACMDRIVERID, LPACMFORMATTAGDETAILSW details, DWORD_PTR instance, DWORD)
{
    try
    {
        TagList* list = reinterpret_cast<TagList*>(instance);
        const WORD tag = static_cast<WORD>(details->dwFormatTag);
        // Several drivers may report the same tag; the first name seen is kept.
        const bool known = std::any_of(list->tags.begin(), list->tags.end(),
                                       [tag](const std::pair<WORD, std::wstring>& t) { return t.first == tag; });
        if (!known)
        {
            list->tags.emplace_back(tag, details->szFormatTag);
        }
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

// Whether some installed codec makes the tag from 16-bit mono PCM at a common rate.
bool EncodesFromPcm(WORD tag)
{
    // One success is enough, since a codec may support only some of these rates.
    static const DWORD rates[] = {8000, 11025, 22050, 44100};
    for (DWORD rate : rates)
    {
        WAVEFORMATEX pcm = {};
        pcm.wFormatTag = WAVE_FORMAT_PCM;
        pcm.nChannels = 1;
        pcm.nSamplesPerSec = rate;
        pcm.wBitsPerSample = 16;
        // One channel of 16 bits is 2 bytes per frame, so 8000 Hz gives 16000 bytes per second.
        pcm.nBlockAlign = 2;
        pcm.nAvgBytesPerSec = rate * 2;
        std::vector<uint8_t> format;
        if (SUCCEEDED(SuggestAcmFormat(tag, pcm, format)))
        {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<AcmCompressorEntry> EnumerateAcmCompressors()
{
    TagList list;
    ACMFORMATTAGDETAILSW details = {};
    details.cbStruct = sizeof(details);
    details.dwFormatTag = WAVE_FORMAT_UNKNOWN;
    acmFormatTagEnumW(NULL, &details, CollectFormatTag, reinterpret_cast<DWORD_PTR>(&list), 0);
    std::vector<AcmCompressorEntry> entries;
    for (const auto& tag : list.tags)
    {
        if (tag.first == WAVE_FORMAT_PCM || !EncodesFromPcm(tag.first))
        {
            continue;
        }
        entries.push_back(
            {kAcmCompressorMonikerPrefix + std::to_wstring(tag.first) + tag.second, tag.second, tag.first});
    }
    return entries;
}

bool AcmFormatTagOfName(const std::wstring& name, WORD& formatTag)
{
    const std::wstring prefix = kAcmCompressorMonikerPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0)
    {
        return false;
    }
    unsigned long tag = 0;
    size_t digits = 0;
    // Reading stops at the first non-digit, so "17IMA ADPCM" gives 17. Five digits at most keep
    // the value under 100000, so it cannot overflow before the 16-bit range check, which refuses
    // 70000.
    for (size_t i = prefix.size(); i < name.size() && name[i] >= L'0' && name[i] <= L'9' && digits < 5; i++, digits++)
    {
        tag = tag * 10 + static_cast<unsigned long>(name[i] - L'0');
    }
    if (digits == 0 || tag == 0 || tag > 0xFFFF)
    {
        return false;
    }
    formatTag = static_cast<WORD>(tag);
    return true;
}

HRESULT SuggestAcmFormat(WORD formatTag, const WAVEFORMATEX& pcm, std::vector<uint8_t>& format)
{
    // The largest format of any installed driver sizes the buffer, so the suggestion has room for
    // its extra bytes.
    DWORD largest = 0;
    MMRESULT mm = acmMetrics(NULL, ACM_METRIC_MAX_SIZE_FORMAT, &largest);
    if (mm != MMSYSERR_NOERROR || largest < sizeof(WAVEFORMATEX))
    {
        return E_FAIL;
    }
    std::vector<uint8_t> buffer(largest, 0);
    WAVEFORMATEX* out = reinterpret_cast<WAVEFORMATEX*>(buffer.data());
    out->wFormatTag = formatTag;
    WAVEFORMATEX in = pcm;
    in.cbSize = 0;
    mm = acmFormatSuggest(NULL, &in, out, largest, ACM_FORMATSUGGESTF_WFORMATTAG);
    if (mm != MMSYSERR_NOERROR || out->wFormatTag != formatTag)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // The suggestion must also be a conversion some driver can open.
    mm = acmStreamOpen(NULL, NULL, &in, out, NULL, 0, 0, ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_NONREALTIME);
    if (mm != MMSYSERR_NOERROR)
    {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // PCM carries no extra bytes, so its cbSize is not relied on and is set to 0 below.
    const size_t size = formatTag == WAVE_FORMAT_PCM ? sizeof(WAVEFORMATEX) : sizeof(WAVEFORMATEX) + out->cbSize;
    if (size > buffer.size())
    {
        return E_FAIL;
    }
    if (formatTag == WAVE_FORMAT_PCM)
    {
        out->cbSize = 0;
    }
    format.assign(buffer.begin(), buffer.begin() + size);
    return S_OK;
}
