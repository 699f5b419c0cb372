/*
 * Serves a width and height fixed at construction, so the getters need no lock. A query for
 * IDispatch gets the same IVexoraSizeEntry pointer, which lets callers that use late binding read
 * the size.
 */
#include "CSizeEntry.h"

CSizeEntry::CSizeEntry(long width, long height)
    : CUnknown(TEXT("Vexora size entry"), NULL), m_width(width), m_height(height)
{
}

STDMETHODIMP CSizeEntry::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IVexoraSizeEntry || riid == IID_IDispatch)
    {
        return GetInterface(static_cast<IVexoraSizeEntry*>(this), ppv);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSizeEntry::get_Width(long* pWidth)
{
    CheckPointer(pWidth, E_POINTER);
    *pWidth = m_width;
    return S_OK;
}

STDMETHODIMP CSizeEntry::get_Height(long* pHeight)
{
    CheckPointer(pHeight, E_POINTER);
    *pHeight = m_height;
    return S_OK;
}
