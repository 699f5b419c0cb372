/*
 * Keeps the filter's pins in a plain array that is replaced by a larger one for each added pin.
 * Stream constructors and destructors call AddPin and RemovePin, so the array follows the streams'
 * lifetimes, and the state lock guards each change and lookup.
 */
#include "CSource.h"

#include <new>

#include "CAutoLock.h"
#include "CSourceStream.h"

CSource::CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid, HRESULT*) : CSource(pName, lpunk, clsid)
{
}

CSource::CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid)
    : CBaseFilter(pName, lpunk, &m_cStateLock, clsid), m_iPins(0), m_paStreams(NULL)
{
}

CSource::~CSource()
{
    // Each stream's destructor removes it from the array.
    while (m_iPins != 0)
    {
        delete m_paStreams[m_iPins - 1];
    }
    delete[] m_paStreams;
}

int CSource::GetPinCount()
{
    CAutoLock lock(&m_cStateLock);
    return m_iPins;
}

// No reference is added for the caller.
CBasePin* CSource::GetPin(int n)
{
    CAutoLock lock(&m_cStateLock);
    if (n < 0 || n >= m_iPins)
    {
        return NULL;
    }
    return m_paStreams[n];
}

// The new array is filled before the old one is freed, so running out of memory leaves the pins as
// they were.
HRESULT CSource::AddPin(CSourceStream* pStream)
{
    CAutoLock lock(&m_cStateLock);
    CSourceStream** paStreams = new (std::nothrow) CSourceStream*[m_iPins + 1];
    if (paStreams == NULL)
    {
        return E_OUTOFMEMORY;
    }
    for (int i = 0; i < m_iPins; i++)
    {
        paStreams[i] = m_paStreams[i];
    }
    paStreams[m_iPins] = pStream;
    delete[] m_paStreams;
    m_paStreams = paStreams;
    m_iPins++;
    IncrementPinVersion();
    return S_OK;
}

// Later pins move down: removing A from A, B, C leaves B at 0 and C at 1. The array keeps its
// size.
HRESULT CSource::RemovePin(CSourceStream* pStream)
{
    CAutoLock lock(&m_cStateLock);
    for (int i = 0; i < m_iPins; i++)
    {
        if (m_paStreams[i] == pStream)
        {
            for (int j = i + 1; j < m_iPins; j++)
            {
                m_paStreams[j - 1] = m_paStreams[j];
            }
            m_iPins--;
            IncrementPinVersion();
            return S_OK;
        }
    }
    return S_FALSE;
}

int CSource::FindPinNumber(IPin* iPin)
{
    CAutoLock lock(&m_cStateLock);
    for (int i = 0; i < m_iPins; i++)
    {
        if (static_cast<IPin*>(m_paStreams[i]) == iPin)
        {
            return i;
        }
    }
    return -1;
}
