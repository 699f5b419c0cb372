/*
 * Feeds PCM through an ACM conversion stream and appends the coded blocks to the caller's vector.
 * Open settles how many PCM bytes make one coded block; Encode then converts whole source blocks
 * and leaves the rest in m_held, and Flush fills that rest up with silence. Both go through
 * Convert, which runs one prepared ACM header, and both need a successful Open first.
 */
#include "CAcmStreamEncoder.h"

#include <vfwmsgs.h>

#include <algorithm>

namespace {

// Source blocks converted in one call.
const DWORD kBlocksPerCall = 64;

HRESULT AcmResult(MMRESULT mm)
{
    switch (mm)
    {
    case MMSYSERR_NOERROR:
        return S_OK;
    case MMSYSERR_NOMEM:
        return E_OUTOFMEMORY;
    case ACMERR_NOTPOSSIBLE:
        return VFW_E_TYPE_NOT_ACCEPTED;
    default:
        return E_FAIL;
    }
}

} // namespace

CAcmStreamEncoder::CAcmStreamEncoder() : m_stream(NULL), m_pcm(), m_sourceBlock(0), m_codedBlock(0)
{
}

CAcmStreamEncoder::~CAcmStreamEncoder()
{
    Close();
}

HRESULT CAcmStreamEncoder::Open(const WAVEFORMATEX& pcm, const std::vector<uint8_t>& format)
{
    Close();
    if (format.size() < sizeof(WAVEFORMATEX))
    {
        return E_INVALIDARG;
    }
    m_pcm = pcm;
    // m_pcm holds just the fixed part of the format, so it must not announce extra bytes behind
    // it.
    m_pcm.cbSize = 0;
    std::vector<uint8_t> target(format);
    WAVEFORMATEX* out = reinterpret_cast<WAVEFORMATEX*>(target.data());
    HRESULT hr = AcmResult(acmStreamOpen(&m_stream, NULL, &m_pcm, out, NULL, 0, 0, ACM_STREAMOPENF_NONREALTIME));
    if (FAILED(hr))
    {
        m_stream = NULL;
        return hr;
    }
    m_codedBlock = out->nBlockAlign;
    DWORD source = 0;
    // Asks the codec how much PCM fills one coded block and rounds that down to whole sample
    // frames: 2043 bytes of 4-byte frames give 2040. Without a usable answer a single frame
    // becomes the block, so Open still succeeds.
    hr = AcmResult(acmStreamSize(m_stream, m_codedBlock, &source, ACM_STREAMSIZEF_DESTINATION));
    m_sourceBlock =
        SUCCEEDED(hr) && source >= m_pcm.nBlockAlign ? source - source % m_pcm.nBlockAlign : m_pcm.nBlockAlign;
    m_held.clear();
    return S_OK;
}

void CAcmStreamEncoder::Close()
{
    if (m_stream != NULL)
    {
        acmStreamClose(m_stream, 0);
        m_stream = NULL;
    }
    m_held.clear();
}

HRESULT CAcmStreamEncoder::Convert(const uint8_t* data, DWORD size, DWORD* used, std::vector<uint8_t>& out)
{
    DWORD dstSize = 0;
    HRESULT hr = AcmResult(acmStreamSize(m_stream, size, &dstSize, ACM_STREAMSIZEF_SOURCE));
    if (FAILED(hr))
    {
        return hr;
    }
    // One coded block more than the codec's own estimate for this source size.
    std::vector<uint8_t> dst(dstSize + m_codedBlock);
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof(header);
    header.pbSrc = const_cast<LPBYTE>(data);
    header.cbSrcLength = size;
    header.pbDst = dst.data();
    header.cbDstLength = static_cast<DWORD>(dst.size());
    hr = AcmResult(acmStreamPrepareHeader(m_stream, &header, 0));
    if (FAILED(hr))
    {
        return hr;
    }
    // With this flag the codec consumes whole blocks only; the count it took goes back through
    // used, and the caller keeps the rest.
    hr = AcmResult(acmStreamConvert(m_stream, &header, ACM_STREAMCONVERTF_BLOCKALIGN));
    if (SUCCEEDED(hr))
    {
        out.insert(out.end(), dst.begin(), dst.begin() + header.cbDstLengthUsed);
        *used = header.cbSrcLengthUsed;
    }
    acmStreamUnprepareHeader(m_stream, &header, 0);
    return hr;
}

HRESULT CAcmStreamEncoder::Encode(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
{
    if (m_stream == NULL)
    {
        return E_UNEXPECTED;
    }
    m_held.insert(m_held.end(), data, data + size);
    size_t offset = 0;
    HRESULT hr = S_OK;
    while (m_held.size() - offset >= m_sourceBlock)
    {
        const size_t whole = (m_held.size() - offset) / m_sourceBlock * m_sourceBlock;
        const DWORD slice = static_cast<DWORD>(std::min<size_t>(whole, kBlocksPerCall * m_sourceBlock));
        DWORD used = 0;
        hr = Convert(m_held.data() + offset, slice, &used, out);
        if (FAILED(hr))
        {
            break;
        }
        // Without progress the loop would offer the same bytes forever.
        if (used == 0)
        {
            hr = E_FAIL;
            break;
        }
        offset += used;
    }
    // Runs after a failure too: what was coded leaves the tail, the rest stays.
    m_held.erase(m_held.begin(), m_held.begin() + offset);
    return hr;
}

HRESULT CAcmStreamEncoder::Flush(std::vector<uint8_t>& out)
{
    if (m_stream == NULL)
    {
        return E_UNEXPECTED;
    }
    if (m_held.empty())
    {
        return S_OK;
    }
    // Silence: the middle value for 8-bit samples, zero for 16-bit ones.
    const uint8_t silence = m_pcm.wBitsPerSample == 8 ? 0x80 : 0;
    // Rounds up to whole blocks: 300 held bytes with a block of 1010 become 1010.
    m_held.resize((m_held.size() + m_sourceBlock - 1) / m_sourceBlock * m_sourceBlock, silence);
    DWORD used = 0;
    const HRESULT hr = Convert(m_held.data(), static_cast<DWORD>(m_held.size()), &used, out);
    m_held.clear();
    return hr;
}
