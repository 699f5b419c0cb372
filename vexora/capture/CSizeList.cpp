/*
 * Reads the pin's capabilities once, in the constructor, and keeps the first one of each width and
 * height. An entry owns the media type the pin allocated for it until the destructor frees it, and
 * Select passes that type back to the pin. The selection itself is not stored: get_SelectedIndex
 * looks up the size of the pin's current format. The list's own interface methods hold m_cs while
 * they use the list or the pin.
 */
#include "CSizeList.h"

#include <cstdlib>

#include "CSizeEntry.h"
#include "ComObject.h"

// Only a complete VIDEOINFOHEADER is read; for other format types the outputs stay untouched. A
// top-down picture has a negative biHeight, so -480 is reported as 480.
bool VideoSizeOfType(const AM_MEDIA_TYPE& type, long* pWidth, long* pHeight)
{
    if (type.formattype != FORMAT_VideoInfo || type.cbFormat < sizeof(VIDEOINFOHEADER) || type.pbFormat == NULL)
    {
        return false;
    }
    const BITMAPINFOHEADER* pHeader = &reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    *pWidth = pHeader->biWidth;
    *pHeight = std::labs(pHeader->biHeight);
    return true;
}

CSizeList::CSizeList(IAMStreamConfig* pConfig) : CUnknown(TEXT("Vexora size list"), NULL), m_config(pConfig)
{
    ReadCapabilities();
}

CSizeList::~CSizeList()
{
    for (Size& size : m_sizes)
    {
        DeleteMediaType(size.type);
    }
}

STDMETHODIMP CSizeList::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraSizeList || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraSizeList*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

void CSizeList::ReadCapabilities()
{
    if (!m_config)
    {
        return;
    }
    int count = 0;
    int capsSize = 0;
    if (FAILED(m_config->GetNumberOfCapabilities(&count, &capsSize)) || capsSize <= 0)
    {
        return;
    }
    // GetStreamCaps writes its capability structure into a buffer of the size the pin reported;
    // only the media type is used here.
    std::vector<BYTE> caps(static_cast<size_t>(capsSize));
    for (int i = 0; i < count; ++i)
    {
        AM_MEDIA_TYPE* pType = NULL;
        if (FAILED(m_config->GetStreamCaps(i, &pType, caps.data())) || pType == NULL)
        {
            continue;
        }
        Size size = {0, 0, pType};
        // Ownership of pType splits here: the list keeps it, or it is freed at once. If a pin
        // offers 640 x 480 in two subtypes, the one listed first is kept and the second is freed.
        if (VideoSizeOfType(*pType, &size.width, &size.height) && IndexOf(size.width, size.height) < 0)
        {
            m_sizes.push_back(size);
        }
        else
        {
            DeleteMediaType(pType);
        }
    }
}

long CSizeList::IndexOf(long width, long height) const
{
    for (size_t i = 0; i < m_sizes.size(); ++i)
    {
        if (m_sizes[i].width == width && m_sizes[i].height == height)
        {
            return static_cast<long>(i);
        }
    }
    return -1;
}

STDMETHODIMP CSizeList::get_Count(long* pCount)
{
    CheckPointer(pCount, E_POINTER);
    CAutoLock lock(&m_cs);
    *pCount = static_cast<long>(m_sizes.size());
    return S_OK;
}

STDMETHODIMP CSizeList::get_Item(long index, IVexoraSizeEntry** ppEntry)
{
    CheckPointer(ppEntry, E_POINTER);
    *ppEntry = NULL;
    CAutoLock lock(&m_cs);
    if (index < 0 || index >= static_cast<long>(m_sizes.size()))
    {
        return E_INVALIDARG;
    }
    CSizeEntry* pEntry = NewComObject<CSizeEntry>(m_sizes[index].width, m_sizes[index].height);
    if (pEntry == NULL)
    {
        return E_OUTOFMEMORY;
    }
    *ppEntry = pEntry;
    return S_OK;
}

STDMETHODIMP CSizeList::get_SelectedIndex(long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    // A missing configuration, a failing GetFormat and a size outside the list all give -1 with
    // S_OK.
    CAutoLock lock(&m_cs);
    *pIndex = -1;
    AM_MEDIA_TYPE* pType = NULL;
    if (m_config && SUCCEEDED(m_config->GetFormat(&pType)) && pType != NULL)
    {
        long width = 0;
        long height = 0;
        if (VideoSizeOfType(*pType, &width, &height))
        {
            *pIndex = IndexOf(width, height);
        }
        DeleteMediaType(pType);
    }
    return S_OK;
}

STDMETHODIMP CSizeList::Select(long index)
{
    CAutoLock lock(&m_cs);
    // With an empty list only -1 passes this check. Any index that reaches SetFormat therefore has
    // an entry, and entries exist only when m_config is set.
    if (index < -1 || index >= static_cast<long>(m_sizes.size()))
    {
        return E_INVALIDARG;
    }
    // A device always has a size: selecting none keeps the current one.
    if (index < 0)
    {
        return S_OK;
    }
    return m_config->SetFormat(m_sizes[index].type);
}

STDMETHODIMP CSizeList::Find(long width, long height, long* pIndex)
{
    CheckPointer(pIndex, E_POINTER);
    CAutoLock lock(&m_cs);
    *pIndex = IndexOf(width, height);
    return S_OK;
}
