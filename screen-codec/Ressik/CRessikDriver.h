// One open instance of the KSCR Video for Windows compressor: a codec object
// and the driver's answers to the compressor messages. The driver id that the
// compression manager passes back with every message is this object's address.
#pragma once

#include "ScrCodec.h"

#include <windows.h>
#include <vfw.h>

class CRessikDriver
{
public:
    CRessikDriver();
    CRessikDriver(const CRessikDriver&) = delete;
    CRessikDriver& operator=(const CRessikDriver&) = delete;

    // Codec settings in the key shared with the encoder filter.
    void RetrieveRegSettings();
    void WriteRegSettings();

    // ICM_GETSTATE / ICM_SETSTATE.
    LRESULT SaveSettings(void* state, LPARAM size);
    LRESULT LoadSettings(const void* state, LPARAM size);

    LRESULT GetInfo(ICINFO* info, LPARAM size);

    LRESULT CheckTransform(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out);
    LRESULT GetFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out);
    LRESULT GetMaxFrameSize(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out);
    LRESULT CompressBegin(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out);
    LRESULT Compress(ICCOMPRESS* params);
    LRESULT CompressEnd();

    LRESULT CheckDecompressTransform(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out);
    LRESULT GetDecodedFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out);
    LRESULT DecompressBegin(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out);
    // `flags`, input and output are the first fields shared by ICDECOMPRESS
    // and ICDECOMPRESSEX.
    LRESULT Decompress(DWORD flags, const BITMAPINFOHEADER* in, const void* inData, const BITMAPINFOHEADER* out,
                       void* outData);
    LRESULT DecompressEnd();

    LRESULT AboutDlg(HWND parent);
    LRESULT ConfigDlg(HWND parent);

    // The settings dialog reads and replaces these.
    int32_t KeyFrameSpacing();
    uint8_t QualityFactor();
    void SetSettings(int32_t keyFrameSpacing, uint8_t qualityFactor);

    // The codec's debugger trace; a driver message opens one call on it.
    CScrTracer& Tracer() { return m_codec.Tracer(); }

private:
    CScrCodec m_codec;
};
