// Media types the tests offer: uncompressed or coded video in a VIDEOINFOHEADER, and PCM audio.
#pragma once

#include <streams.h>

// Video of the given geometry; `masks` (three DWORDs) follow the header for BI_BITFIELDS.
// Uncompressed types (BI_RGB, BI_BITFIELDS) have a fixed sample size, others a variable one.
HRESULT MakeVideoType(CMediaType* pmt, const GUID& subtype, WORD bitCount, DWORD compression, long width, long height,
                      REFERENCE_TIME frameTime, const DWORD* masks = NULL);
// PCM audio in an 18-byte WAVEFORMATEX.
HRESULT MakePcmType(CMediaType* pmt, DWORD rate, WORD channels, WORD bits);
