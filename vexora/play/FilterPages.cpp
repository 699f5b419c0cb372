/*
 * Finds the filter that does a given job in a graph (video decompressor, audio decompressor or
 * MPEG splitter) and shows its property pages. Filters are recognised by the media types on their
 * connected inputs, not by name or class. FindFilterOfKind goes through the graph and puts each
 * filter to PlaysKind, which leaves the judging of a type to the helpers for that kind.
 * HasPagesOfKind and ShowPagesOfKind combine this search with the page functions, which also work
 * on any object passed to them directly.
 */
#include "FilterPages.h"

#include <dvdmedia.h>
#include <mmreg.h>

#include "CPropertyFrame.h"
#include "ComPtr.h"
#include "GraphFilters.h"

namespace {

// Frame layouts that are pictures already: a filter taking one of them does not decompress.
bool IsUncompressedVideo(DWORD compression)
{
    static const DWORD kPlain[] = {BI_RGB,
                                   BI_BITFIELDS,
                                   MAKEFOURCC('Y', 'U', 'Y', '2'),
                                   MAKEFOURCC('U', 'Y', 'V', 'Y'),
                                   MAKEFOURCC('Y', 'V', 'Y', 'U'),
                                   MAKEFOURCC('Y', 'V', '1', '2'),
                                   MAKEFOURCC('I', '4', '2', '0'),
                                   MAKEFOURCC('I', 'Y', 'U', 'V'),
                                   MAKEFOURCC('N', 'V', '1', '2')};
    for (DWORD plain : kPlain)
    {
        if (compression == plain)
        {
            return true;
        }
    }
    return false;
}

// The answer points into the format block of `mt`, so it is valid only until that type is freed.
// The size is checked against the structure the format type names before the block is read as one;
// other format types answer null.
const BITMAPINFOHEADER* VideoHeaderOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER) && mt.pbFormat != NULL)
    {
        return &reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    }
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2) && mt.pbFormat != NULL)
    {
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    }
    return NULL;
}

bool IsCompressedVideo(const AM_MEDIA_TYPE& mt)
{
    if (mt.majortype != MEDIATYPE_Video)
    {
        return false;
    }
    // These types are settled before the header is looked at: VideoHeaderOf answers null for
    // FORMAT_MPEGVideo, which would otherwise count as not compressed.
    if (mt.formattype == FORMAT_MPEGVideo || mt.subtype == MEDIASUBTYPE_MPEG1Payload ||
        mt.subtype == MEDIASUBTYPE_MPEG1Packet)
    {
        return true;
    }
    const BITMAPINFOHEADER* pHeader = VideoHeaderOf(mt);
    // A type whose header can't be read counts as not compressed. With a header, MJPG answers true
    // and YUY2 false.
    return pHeader != NULL && !IsUncompressedVideo(pHeader->biCompression);
}

bool IsCompressedAudio(const AM_MEDIA_TYPE& mt)
{
    if (mt.majortype != MEDIATYPE_Audio)
    {
        return false;
    }
    if (mt.subtype == MEDIASUBTYPE_MPEG1Payload || mt.subtype == MEDIASUBTYPE_MPEG1Packet ||
        mt.subtype == MEDIASUBTYPE_MPEG1AudioPayload)
    {
        return true;
    }
    // The size may lack the final cbSize word: 18 - 2 = 16 bytes is the length of a plain PCM
    // format, and the tag read below lies within it.
    if (mt.formattype != FORMAT_WaveFormatEx || mt.cbFormat < sizeof(WAVEFORMATEX) - sizeof(WORD) ||
        mt.pbFormat == NULL)
    {
        return false;
    }
    const WORD tag = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat)->wFormatTag;
    // An extensible format counts as uncompressed whatever its SubFormat says, as that is not
    // read.
    return tag != WAVE_FORMAT_PCM && tag != WAVE_FORMAT_IEEE_FLOAT && tag != WAVE_FORMAT_EXTENSIBLE;
}

bool IsMpegStream(const AM_MEDIA_TYPE& mt)
{
    return mt.majortype == MEDIATYPE_Stream &&
           (mt.subtype == MEDIASUBTYPE_MPEG1System || mt.subtype == MEDIASUBTYPE_MPEG1VideoCD ||
            mt.subtype == MEDIASUBTYPE_MPEG1Video || mt.subtype == MEDIASUBTYPE_MPEG1Audio);
}

bool IsOfKind(long kind, const AM_MEDIA_TYPE& mt)
{
    switch (kind)
    {
    case VexoraVideoDecompressorDialog:
        return IsCompressedVideo(mt);
    case VexoraAudioDecompressorDialog:
        return IsCompressedAudio(mt);
    // Stands for the MPEG splitter alone, because FindFilterOfKind refuses other kinds before any
    // filter is tested.
    default:
        return IsMpegStream(mt);
    }
}

// A filter plays the part when one of its connected inputs carries what the part takes and it
// passes something on (a renderer that takes a coded type itself decompresses for no one).
bool PlaysKind(IBaseFilter* pFilter, long kind)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(pFilter->EnumPins(pins.Receive())))
    {
        return false;
    }
    bool takes = false;
    bool gives = false;
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Receive(), NULL) == S_OK)
    {
        PIN_DIRECTION direction = PINDIR_INPUT;
        if (FAILED(pin->QueryDirection(&direction)))
        {
            continue;
        }
        if (direction == PINDIR_OUTPUT)
        {
            // An output pin counts even when it is not connected; only the inputs have to be.
            gives = true;
            continue;
        }
        AM_MEDIA_TYPE mt = {};
        if (pin->ConnectionMediaType(&mt) != S_OK)
        {
            continue;
        }
        // One matching input is enough, and later inputs can't undo it. The type's format block
        // was allocated for this call, so it is freed after the test on each pass.
        takes = takes || IsOfKind(kind, mt);
        FreeMediaType(mt);
    }
    return takes && gives;
}

} // namespace

HRESULT FindFilterOfKind(IFilterGraph* pGraph, long kind, IBaseFilter** ppFilter)
{
    CheckPointer(ppFilter, E_POINTER);
    *ppFilter = NULL;
    CheckPointer(pGraph, E_POINTER);
    if (kind != VexoraVideoDecompressorDialog && kind != VexoraAudioDecompressorDialog &&
        kind != VexoraMpegSplitterDialog)
    {
        return E_INVALIDARG;
    }
    // The first match in the order GraphFilters gives wins, so with two video decompressors in the
    // graph the second is not reached.
    for (const ComPtr<IBaseFilter>& filter : GraphFilters(pGraph))
    {
        if (PlaysKind(filter.Get(), kind))
        {
            return filter.CopyTo(ppFilter);
        }
    }
    return VFW_E_NOT_FOUND;
}

bool HasFilterPages(IUnknown* pObject)
{
    if (pObject == NULL)
    {
        return false;
    }
    ComPtr<ISpecifyPropertyPages> pageList;
    if (FAILED(pObject->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(pageList.Receive()))))
    {
        return false;
    }
    CAUUID pages = {};
    if (FAILED(pageList->GetPages(&pages)))
    {
        return false;
    }
    // The count is taken before the page array, which belongs to the caller of GetPages, is freed.
    const bool has = pages.cElems > 0;
    CoTaskMemFree(pages.pElems);
    return has;
}

// S_FALSE means there was nothing to show, either because the object has no page interface or
// because its page list is empty; a failing GetPages is passed on as an error.
HRESULT ShowFilterPages(IUnknown* pObject, HWND owner)
{
    CheckPointer(pObject, E_POINTER);
    ComPtr<ISpecifyPropertyPages> pageList;
    if (FAILED(pObject->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(pageList.Receive()))))
    {
        return S_FALSE;
    }
    CAUUID pages = {};
    HRESULT hr = pageList->GetPages(&pages);
    if (FAILED(hr))
    {
        return hr;
    }
    if (pages.cElems == 0)
    {
        CoTaskMemFree(pages.pElems);
        return S_FALSE;
    }
    CPropertyFrame frame;
    // The page array has to outlive this call, so it is freed only afterwards, whether or not the
    // frame could be shown.
    hr = frame.Show(owner, pObject, pages);
    CoTaskMemFree(pages.pElems);
    return hr;
}

// Keeps two answers apart: VFW_E_NOT_FOUND when no filter does the job, and S_OK with FALSE when
// one does but has no pages.
HRESULT HasPagesOfKind(IFilterGraph* pGraph, long kind, BOOL* pHas)
{
    CheckPointer(pHas, E_POINTER);
    *pHas = FALSE;
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = FindFilterOfKind(pGraph, kind, filter.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    *pHas = HasFilterPages(filter.Get()) ? TRUE : FALSE;
    return S_OK;
}

// A missing filter is a failure here, while a filter without pages gives the S_FALSE of
// ShowFilterPages.
HRESULT ShowPagesOfKind(IFilterGraph* pGraph, long kind, HWND owner)
{
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = FindFilterOfKind(pGraph, kind, filter.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    return ShowFilterPages(filter.Get(), owner);
}
