/*
 * Decides which media types a mux input takes and copies an accepted type's format into the bytes
 * to be stored. The type checks must come first: the block builders read the format through casts
 * and pointer sums without testing its length again.
 */
#include "MuxInputTypes.h"

bool IsMuxVideoType(const CMediaType* pmt)
{
    return IsEqualGUID(*pmt->Type(), MEDIATYPE_Video) && IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) &&
           pmt->FormatLength() >= sizeof(VIDEOINFOHEADER) && pmt->Format() != NULL;
}

bool IsMuxAudioType(const CMediaType* pmt)
{
    if (!IsEqualGUID(*pmt->Type(), MEDIATYPE_Audio) || !IsEqualGUID(*pmt->FormatType(), FORMAT_WaveFormatEx) ||
        pmt->FormatLength() < sizeof(WAVEFORMATEX) || pmt->Format() == NULL)
    {
        return false;
    }
    const WAVEFORMATEX* wfx = reinterpret_cast<const WAVEFORMATEX*>(pmt->Format());
    // The fixed 18 bytes are known to be there, so cbSize can be read. A block of 18 bytes with a
    // cbSize of 2 is refused, as it would need 20.
    return wfx->nBlockAlign != 0 && wfx->nAvgBytesPerSec != 0 &&
           pmt->FormatLength() >= sizeof(WAVEFORMATEX) + wfx->cbSize;
}

std::vector<uint8_t> MuxVideoFormatBlock(const CMediaType& mt)
{
    const VIDEOINFOHEADER* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format());
    const uint8_t* header = reinterpret_cast<const uint8_t*>(&vih->bmiHeader);
    std::vector<uint8_t> format(header, header + sizeof(BITMAPINFOHEADER));
    // With nothing behind the VIDEOINFOHEADER this range is empty and the block is the 40-byte
    // bitmap header alone.
    format.insert(format.end(), mt.Format() + sizeof(VIDEOINFOHEADER), mt.Format() + mt.FormatLength());
    return format;
}

std::vector<uint8_t> MuxAudioFormatBlock(const CMediaType& mt)
{
    // A codec's block may be longer than cbSize counts, as the speech codec's is with the two
    // bytes of padding before its parameters, and its decoder reads the whole block back.
    return std::vector<uint8_t>(mt.Format(), mt.Format() + mt.FormatLength());
}

bool IsMuxKeySample(const CMediaType& mt, IMediaSample* pSample)
{
    if (!IsMuxVideoType(&mt))
    {
        return true;
    }
    const DWORD compression = reinterpret_cast<const VIDEOINFOHEADER*>(mt.Format())->bmiHeader.biCompression;
    // IsSyncPoint answers no with S_FALSE, which is a success code, hence the comparison with
    // S_OK.
    return pSample->IsSyncPoint() == S_OK || compression == BI_RGB || compression == BI_BITFIELDS;
}
