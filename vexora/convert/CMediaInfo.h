// The toolkit's media information object: reads a file's streams through the toolkit's AVI, WAV
// or (for ".asf") ASF reader when the source file is given and closes the file at once, so that
// the caller may rename or delete it right after; every answer comes from what was read. The
// format value is 2 for an ASF file, 0 for AVI and WAV.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "AviStream.h"
#include "CFilterDispatchImpl.h"
#include "VexoraCapture.h"

class CMediaInfo : public CUnknown, public CFilterDispatchImpl<IVexoraMediaInfo, &IID_IVexoraMediaInfo>
{
public:
    static CUnknown* WINAPI CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    CMediaInfo();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP put_SourceFile(BSTR path) override;
    STDMETHODIMP get_SourceFile(BSTR* pPath) override;
    STDMETHODIMP get_StreamCount(long* pCount) override;
    STDMETHODIMP put_SelectedStream(long index) override;
    STDMETHODIMP get_SelectedStream(long* pIndex) override;
    STDMETHODIMP get_MajorType(BSTR* pText) override;
    STDMETHODIMP get_FormatValue(long* pValue) override;
    STDMETHODIMP get_MediaType(IVexoraMediaType** ppType) override;
    STDMETHODIMP get_CompressionName(BSTR* pName) override;
    STDMETHODIMP get_Duration(double* pSeconds) override;
    STDMETHODIMP get_PlayLength(double* pSeconds) override;
    STDMETHODIMP get_FrameWidth(long* pWidth) override;
    STDMETHODIMP get_FrameHeight(long* pHeight) override;
    STDMETHODIMP get_FrameCount(long* pCount) override;
    STDMETHODIMP get_FrameRate(double* pRate) override;
    STDMETHODIMP get_VideoDataRate(long* pBitsPerSecond) override;
    STDMETHODIMP get_AudioDataRate(long* pBytesPerSecond) override;
    STDMETHODIMP get_SampleSize(long* pBytes) override;
    STDMETHODIMP get_SampleRate(long* pRate) override;
    STDMETHODIMP get_BitsPerSample(long* pBits) override;
    STDMETHODIMP get_Channels(long* pChannels) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Close() override;

private:
    // One stream the toolkit can describe: its media type and the totals of its chunks.
    struct Stream
    {
        CMediaType type;
        AviStream header;
        uint64_t bytes = 0;
        double seconds = 0;
    };

    // The selected stream when it is of the major type asked for (GUID_NULL: any).
    HRESULT Selected(const GUID& major, const Stream** ppStream);
    template <class T, class Getter>
    HRESULT Answer(const GUID& major, T* pValue, Getter getter);

    CCritSec m_lock;
    std::wstring m_path;
    std::vector<Stream> m_streams;
    size_t m_selected = 0;
    long m_formatValue = 0;
};
