/*
 * Answers questions about a media file from a snapshot of its streams. put_SourceFile reads the
 * file once, works out the byte total and length of each stream it can describe, and stores the
 * list with the path and format value. The getters then look only at that list: those about one
 * stream go through Selected, which checks the selection and the kind of stream, mostly by way of
 * Answer. The members are shared under m_lock, and an empty path or list means that no file has
 * been read, so put_SourceFile has to succeed first.
 */
#include "CMediaInfo.h"

#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cwchar>
#include <new>

#include "AviMediaType.h"
#include "AviStreamData.h"
#include "CAviFileSource.h"
#include "CMediaTypeObject.h"
#include "ComObject.h"
#include "GuidText.h"
#include "RiffFields.h"
#include "ToolkitFileSource.h"
#include "VexoraValues.h"

namespace {

// Checks neither the format type nor the length, so the caller must know that the block is a whole
// VIDEOINFOHEADER. The reference points into the type's own buffer and is good only as long as
// that type is unchanged.
const VIDEOINFOHEADER& VideoInfo(const CMediaType& type)
{
    return *reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
}

const WAVEFORMATEX& Wave(const CMediaType& type)
{
    return *reinterpret_cast<const WAVEFORMATEX*>(type.Format());
}

long ClampToLong(double value)
{
    return value >= 2147483647.0 ? 2147483647L : static_cast<long>(value);
}

// How a video stream's pictures are stored in the file: the compression code and bits per pixel
// of its format. An 8-bit picture the AVI source delivers decoded (IsDecodedIndexedStream) is
// described as the file holds it, not as the 24-bit picture it is played as.
struct StoredPicture
{
    DWORD compression;
    long bits;
};

// For a decoded indexed stream the answer comes from the raw bitmap header in the file, with the
// bit count at byte 14 and the compression code at byte 16. Otherwise the media type already
// describes the picture as stored.
StoredPicture StoredPictureOf(const CMediaType& type, const AviStream& header)
{
    if (IsDecodedIndexedStream(header))
    {
        // Checked by IsDecodedIndexedStream: the format holds a whole bitmap header.
        return {LeU32(header.format.data() + 16), static_cast<long>(LeU16(header.format.data() + 14))};
    }
    const BITMAPINFOHEADER& bih = VideoInfo(type).bmiHeader;
    return {bih.biCompression, static_cast<long>(bih.biBitCount)};
}

// The name of a video FOURCC ("RGB" for uncompressed frames, masked or not, "RLE8" and "RLE4"
// for the run-length codes), or of an audio format tag as the platform's ACM knows it (its number
// when no driver knows it).
std::wstring CompressionName(const CMediaType& type, const AviStream& header)
{
    if (*type.Type() == MEDIATYPE_Video)
    {
        const DWORD code = StoredPictureOf(type, header).compression;
        if (code == BI_RGB || code == BI_BITFIELDS)
        {
            return L"RGB";
        }
        if (code == BI_RLE8 || code == BI_RLE4)
        {
            return code == BI_RLE8 ? L"RLE8" : L"RLE4";
        }
        std::wstring name;
        // The characters are taken from the lowest byte up: 0x34363248 gives 0x48, 0x32, 0x36,
        // 0x34, which reads "H264".
        for (int i = 0; i < 4; ++i)
        {
            name += static_cast<wchar_t>((code >> (8 * i)) & 0xFF);
        }
        return name;
    }
    ACMFORMATTAGDETAILSW details = {};
    details.cbStruct = sizeof(details);
    details.dwFormatTag = Wave(type).wFormatTag;
    // The lookup goes by the tag alone, so cbStruct and dwFormatTag are the fields that must be
    // set beforehand.
    if (acmFormatTagDetailsW(NULL, &details, ACM_FORMATTAGDETAILSF_FORMATTAG) == MMSYSERR_NOERROR)
    {
        return details.szFormatTag;
    }
    wchar_t number[16];
    // Padded to four hex digits, so tag 85 becomes "0x0055"; a 16-bit tag needs at most 7 of the
    // 16 characters, the end mark included.
    swprintf(number, 16, L"0x%04X", static_cast<unsigned>(Wave(type).wFormatTag));
    return number;
}

} // namespace

// The outer unknown is ignored, so the object cannot be aggregated. phr is written only when the
// allocation fails.
CUnknown* WINAPI CMediaInfo::CreateInstance(LPUNKNOWN /*pUnk*/, HRESULT* phr)
{
    CMediaInfo* info = new (std::nothrow) CMediaInfo;
    if (info == NULL && phr != NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return info;
}

CMediaInfo::CMediaInfo() : CUnknown(TEXT("Vexora media information"), NULL)
{
}

STDMETHODIMP CMediaInfo::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraMediaInfo || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraMediaInfo*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMediaInfo::put_SourceFile(BSTR path)
{
    // Refused before anything is reset, so a null or empty path leaves the answers about the
    // previous file in place.
    if (path == NULL || path[0] == L'\0')
    {
        return E_INVALIDARG;
    }
    CAutoLock lock(&m_lock);
    return GuardedCall([&]() -> HRESULT {
        // Reset takes m_lock a second time, which works because a critical section may be entered
        // again by the thread that holds it. Resetting first means that a file that cannot be read
        // leaves the object empty and not with the old file's answers.
        Reset();
        CAviFileSource file;
        HRESULT hr = file.Open(path);
        if (FAILED(hr))
        {
            return hr;
        }
        std::vector<AviStream> headers;
        bool asf = false;
        const AviReadStatus status = ReadToolkitFileStreams(path, file, headers, asf);
        if (status != AviReadStatus::Ok)
        {
            return status == AviReadStatus::NotAvi ? VFW_E_INVALID_FILE_FORMAT : VFW_E_FILE_TOO_SHORT;
        }
        std::vector<Stream> streams;
        for (const AviStream& header : headers)
        {
            Stream stream;
            // A stream without a usable media type is dropped, so stream indexes count only the
            // described ones: with video, an unknown stream and sound, the sound has index 1.
            if (FAILED(AviStreamMediaType(header, stream.type)))
            {
                continue;
            }
            stream.header = header;
            for (const AviChunk& chunk : header.chunks)
            {
                stream.bytes += chunk.size;
            }
            if (*stream.type.Type() == MEDIATYPE_Video)
            {
                // The length follows from the number of chunks, one per picture: 300 chunks with
                // scale 1001 and rate 30000 last 300 * 1001 / 30000 = 10.01 seconds. The cast
                // comes first so that the whole sum is done in floating point.
                stream.seconds =
                    header.rate == 0 ? 0 : static_cast<double>(header.chunks.size()) * header.scale / header.rate;
            }
            else
            {
                // Sound chunks can hold any number of samples, so the length comes from the bytes
                // instead: 1764000 bytes at 176400 per second last 10 seconds. A zero rate gives
                // zero seconds and no division.
                const DWORD perSecond = Wave(stream.type).nAvgBytesPerSec;
                stream.seconds = perSecond == 0 ? 0 : static_cast<double>(stream.bytes) / perSecond;
            }
            streams.push_back(std::move(stream));
        }
        if (streams.empty())
        {
            return VFW_E_FILE_TOO_SHORT;
        }
        // The members are filled only here, when the whole file has been read and at least one
        // stream can be described.
        m_streams = std::move(streams);
        m_formatValue = asf ? VexoraMediaAsf : VexoraMediaAviOrWav;
        m_path = path;
        return S_OK;
    });
}

STDMETHODIMP CMediaInfo::get_SourceFile(BSTR* pPath)
{
    CAutoLock lock(&m_lock);
    return GuardedCall([&]() { return CopyToBstr(m_path, pPath); });
}

// The count is written even when E_UNEXPECTED is returned, and is then 0.
STDMETHODIMP CMediaInfo::get_StreamCount(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    CAutoLock lock(&m_lock);
    *pCount = static_cast<long>(m_streams.size());
    return m_path.empty() ? E_UNEXPECTED : S_OK;
}

// Without a file the list is empty, so any index is refused. A refused index leaves the selection
// as it was.
STDMETHODIMP CMediaInfo::put_SelectedStream(long index)
{
    CAutoLock lock(&m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_streams.size())
    {
        return E_INVALIDARG;
    }
    m_selected = static_cast<size_t>(index);
    return S_OK;
}

STDMETHODIMP CMediaInfo::get_SelectedStream(long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    CAutoLock lock(&m_lock);
    *pIndex = static_cast<long>(m_selected);
    return m_path.empty() ? E_UNEXPECTED : S_OK;
}

// The caller must hold m_lock and keep it while using the result, because the pointer leads into
// m_streams, which Reset clears. Index 0 is selected by default, so the size check also catches
// the case where no file has been read.
HRESULT CMediaInfo::Selected(const GUID& major, const Stream** ppStream)
{
    if (m_selected >= m_streams.size())
    {
        return E_UNEXPECTED;
    }
    const Stream& stream = m_streams[m_selected];
    if (major != GUID_NULL && *stream.type.Type() != major)
    {
        return VFW_E_INVALID_MEDIA_TYPE;
    }
    *ppStream = &stream;
    return S_OK;
}

// Common path of the plain number getters: it checks the pointer, takes the lock, finds the stream
// and lets getter read the value while the lock is still held. On failure *pValue is not written.
// Asking a sound stream for its frame width, for example, ends in VFW_E_INVALID_MEDIA_TYPE.
template <class T, class Getter>
HRESULT CMediaInfo::Answer(const GUID& major, T* pValue, Getter getter)
{
    CheckPointer(pValue, E_POINTER);
    CAutoLock lock(&m_lock);
    const Stream* stream = NULL;
    const HRESULT hr = Selected(major, &stream);
    if (FAILED(hr))
    {
        return hr;
    }
    *pValue = getter(*stream);
    return S_OK;
}

STDMETHODIMP CMediaInfo::get_MajorType(BSTR* pText)
{
    CAutoLock lock(&m_lock);
    const Stream* stream = NULL;
    const HRESULT hr = Selected(GUID_NULL, &stream);
    if (FAILED(hr))
    {
        return hr;
    }
    return GuardedCall([&]() { return CopyToBstr(GuidText(*stream->type.Type()), pText); });
}

STDMETHODIMP CMediaInfo::get_FormatValue(long* pValue)
{
    // The value belongs to the whole file, but going through Answer makes the call fail when no
    // file has been read, where the default would look like an AVI or WAV file.
    return Answer(GUID_NULL, pValue, [this](const Stream&) { return m_formatValue; });
}

STDMETHODIMP CMediaInfo::get_MediaType(IVexoraMediaType** ppType)
{
    CheckPointer(ppType, E_POINTER);
    *ppType = NULL;
    CAutoLock lock(&m_lock);
    const Stream* stream = NULL;
    HRESULT hr = Selected(GUID_NULL, &stream);
    if (FAILED(hr))
    {
        return hr;
    }
    CMediaTypeObject* object = NewComObject<CMediaTypeObject>();
    if (object == NULL)
    {
        return E_OUTOFMEMORY;
    }
    // The object gets its own copy of the type, so it stays valid after this one is reset or reads
    // another file. If the copy fails, the new object is released here; otherwise its reference
    // passes to the caller.
    hr = object->SetType(stream->type);
    if (FAILED(hr))
    {
        object->NonDelegatingRelease();
        return hr;
    }
    *ppType = object;
    return S_OK;
}

STDMETHODIMP CMediaInfo::get_CompressionName(BSTR* pName)
{
    CAutoLock lock(&m_lock);
    const Stream* stream = NULL;
    const HRESULT hr = Selected(GUID_NULL, &stream);
    if (FAILED(hr))
    {
        return hr;
    }
    return GuardedCall([&]() { return CopyToBstr(CompressionName(stream->type, stream->header), pName); });
}

STDMETHODIMP CMediaInfo::get_Duration(double* pSeconds)
{
    return Answer(GUID_NULL, pSeconds, [](const Stream& s) { return s.seconds; });
}

// The longest stream decides, whichever is selected: video of 10.01 and sound of 10 seconds give
// 10.01.
STDMETHODIMP CMediaInfo::get_PlayLength(double* pSeconds)
{
    CheckPointer(pSeconds, E_POINTER);
    CAutoLock lock(&m_lock);
    if (m_path.empty())
    {
        return E_UNEXPECTED;
    }
    *pSeconds = 0;
    for (const Stream& stream : m_streams)
    {
        *pSeconds = std::max(*pSeconds, stream.seconds);
    }
    return S_OK;
}

STDMETHODIMP CMediaInfo::get_FrameWidth(long* pWidth)
{
    return Answer(MEDIATYPE_Video, pWidth, [](const Stream& s) { return VideoInfo(s.type).bmiHeader.biWidth; });
}

STDMETHODIMP CMediaInfo::get_FrameHeight(long* pHeight)
{
    // A negative height marks a picture stored from the top row down, so -480 is reported as 480.
    return Answer(MEDIATYPE_Video, pHeight,
                  [](const Stream& s) { return std::abs(VideoInfo(s.type).bmiHeader.biHeight); });
}

STDMETHODIMP CMediaInfo::get_FrameCount(long* pCount)
{
    return Answer(MEDIATYPE_Video, pCount, [](const Stream& s) { return static_cast<long>(s.header.chunks.size()); });
}

STDMETHODIMP CMediaInfo::get_FrameRate(double* pRate)
{
    // The inverse of the time per picture used for the length: rate 30000 and scale 1001 give
    // about 29.97.
    return Answer(MEDIATYPE_Video, pRate, [](const Stream& s) {
        return s.header.scale == 0 ? 0.0 : static_cast<double>(s.header.rate) / s.header.scale;
    });
}

STDMETHODIMP CMediaInfo::get_VideoDataRate(long* pBitsPerSecond)
{
    // Measured from the stored chunks: 12512500 bytes over 10.01 seconds give 10000000 bits per
    // second. A stream without length answers 0, which avoids the division.
    return Answer(MEDIATYPE_Video, pBitsPerSecond,
                  [](const Stream& s) { return s.seconds <= 0 ? 0L : ClampToLong(s.bytes * 8.0 / s.seconds); });
}

STDMETHODIMP CMediaInfo::get_AudioDataRate(long* pBytesPerSecond)
{
    // Taken from the format and not measured, and in bytes where the video rate is in bits.
    return Answer(MEDIATYPE_Audio, pBytesPerSecond,
                  [](const Stream& s) { return ClampToLong(Wave(s.type).nAvgBytesPerSec); });
}

STDMETHODIMP CMediaInfo::get_SampleSize(long* pBytes)
{
    // The size of one sample across all channels, so 16-bit stereo PCM gives 4.
    return Answer(MEDIATYPE_Audio, pBytes, [](const Stream& s) { return static_cast<long>(Wave(s.type).nBlockAlign); });
}

STDMETHODIMP CMediaInfo::get_SampleRate(long* pRate)
{
    return Answer(MEDIATYPE_Audio, pRate, [](const Stream& s) { return ClampToLong(Wave(s.type).nSamplesPerSec); });
}

// Of either kind of stream: a picture's bits per pixel, a sound sample's bits.
STDMETHODIMP CMediaInfo::get_BitsPerSample(long* pBits)
{
    return Answer(GUID_NULL, pBits, [](const Stream& s) {
        return *s.type.Type() == MEDIATYPE_Video ? StoredPictureOf(s.type, s.header).bits
                                                 : static_cast<long>(Wave(s.type).wBitsPerSample);
    });
}

STDMETHODIMP CMediaInfo::get_Channels(long* pChannels)
{
    return Answer(MEDIATYPE_Audio, pChannels,
                  [](const Stream& s) { return static_cast<long>(Wave(s.type).nChannels); });
}

// The selection returns to 0, so the first stream of the next file is selected without a call to
// put_SelectedStream.
STDMETHODIMP CMediaInfo::Reset()
{
    CAutoLock lock(&m_lock);
    m_path.clear();
    m_streams.clear();
    m_selected = 0;
    m_formatValue = VexoraMediaAviOrWav;
    return S_OK;
}

STDMETHODIMP CMediaInfo::Close()
{
    return Reset();
}
