/*
 * Fills a CMediaType for video or PCM audio, working out the sizes from the geometry or the sample
 * layout. Both functions allocate the format block first, so a failed allocation leaves before the
 * GUIDs and sample size are set.
 */
#include "TestMediaTypes.h"

HRESULT MakeVideoType(CMediaType* pmt, const GUID& subtype, WORD bitCount, DWORD compression, long width, long height,
                      REFERENCE_TIME frameTime, const DWORD* masks)
{
    // The masks lie directly behind the header, so the block grows by 12 bytes when they are
    // given.
    const ULONG size = sizeof(VIDEOINFOHEADER) + (masks != NULL ? 3 * sizeof(DWORD) : 0);
    BYTE* format = pmt->AllocFormatBuffer(size);
    if (format == NULL)
    {
        return E_OUTOFMEMORY;
    }
    ZeroMemory(format, size);
    VIDEOINFOHEADER* pvi = reinterpret_cast<VIDEOINFOHEADER*>(format);
    pvi->AvgTimePerFrame = frameTime;
    BITMAPINFOHEADER& bih = pvi->bmiHeader;
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = bitCount;
    bih.biCompression = compression;
    // Sizes past 32 bits (a test of a refused geometry) are cut to the field, not overflowed.
    const LONGLONG stride = ((static_cast<LONGLONG>(width) * bitCount + 31) / 32) * 4;
    // Rows are rounded up to whole DWORDs: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // DWORDs, 16 bytes. A negative height (top-down rows) is widened before it is negated, so even
    // the lowest long does not overflow.
    bih.biSizeImage = static_cast<DWORD>(stride * (height < 0 ? -static_cast<LONGLONG>(height) : height));
    if (masks != NULL)
    {
        CopyMemory(format + sizeof(VIDEOINFOHEADER), masks, 3 * sizeof(DWORD));
    }
    pmt->SetType(&MEDIATYPE_Video);
    pmt->SetSubtype(&subtype);
    pmt->SetFormatType(&FORMAT_VideoInfo);
    const bool uncompressed = compression == BI_RGB || compression == BI_BITFIELDS;
    pmt->SetTemporalCompression(!uncompressed);
    if (uncompressed)
    {
        pmt->SetSampleSize(bih.biSizeImage);
    }
    else
    {
        pmt->SetVariableSize();
    }
    return S_OK;
}

HRESULT MakePcmType(CMediaType* pmt, DWORD rate, WORD channels, WORD bits)
{
    WAVEFORMATEX* wfx = reinterpret_cast<WAVEFORMATEX*>(pmt->AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    if (wfx == NULL)
    {
        return E_OUTOFMEMORY;
    }
    wfx->wFormatTag = WAVE_FORMAT_PCM;
    wfx->nChannels = channels;
    wfx->nSamplesPerSec = rate;
    wfx->wBitsPerSample = bits;
    // Two channels of 16 bits make a block of 4 bytes, and at 48000 Hz that gives 192000 bytes a
    // second.
    wfx->nBlockAlign = static_cast<WORD>(channels * bits / 8);
    wfx->nAvgBytesPerSec = rate * wfx->nBlockAlign;
    wfx->cbSize = 0;
    pmt->SetType(&MEDIATYPE_Audio);
    pmt->SetSubtype(&MEDIASUBTYPE_PCM);
    pmt->SetFormatType(&FORMAT_WaveFormatEx);
    pmt->SetSampleSize(wfx->nBlockAlign);
    pmt->SetTemporalCompression(FALSE);
    return S_OK;
}
