/*
 * Takes the filter's calls, keeps the last region reported for the owner to fetch, and turns close
 * and minimise notices into listener calls. Window selection data is accepted and ignored.
 */
#include "CKeldraFilterCallback.h"

CKeldraFilterCallback::CKeldraFilterCallback() : m_region(), m_pListener(NULL)
{
}

CKeldraFilterCallback::~CKeldraFilterCallback() = default;

void CKeldraFilterCallback::ClearRegion()
{
    ::SetRectEmpty(&m_region);
}

// Refuses every interface id alike and clears the out pointer, as COM expects on failure.
HRESULT STDMETHODCALLTYPE CKeldraFilterCallback::QueryInterface(REFIID, void** ppv)
{
    if (ppv != NULL)
    {
        *ppv = NULL;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CKeldraFilterCallback::AddRef()
{
    return 0;
}

ULONG STDMETHODCALLTYPE CKeldraFilterCallback::Release()
{
    // Releasing never destroys the object, so the owner must keep it alive for as long as anyone
    // holds the pointer.
    return 0;
}

HRESULT STDMETHODCALLTYPE CKeldraFilterCallback::RegionDataProc(long lLeft, long lTop, long lRight, long lBottom, BYTE*)
{
    // Stored as given, even inverted: the owner reads it after the region tool returns.
    m_region.left = lLeft;
    m_region.top = lTop;
    m_region.right = lRight;
    m_region.bottom = lBottom;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKeldraFilterCallback::WindowDataProc(long, WindowSelectStatusConstants, BYTE*)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CKeldraFilterCallback::NotifyCallbackProc(NotifyCallbackConstants notifyCallback, BYTE*)
{
    // Without a listener the notice is dropped and still reported as handled, as is a notice of
    // any other kind further down.
    if (m_pListener == NULL)
    {
        return S_OK;
    }
    if (notifyCallback == NOTIFY_CLOSE)
    {
        m_pListener->OnSourceWindowClosed();
    }
    else if (notifyCallback == NOTIFY_MINIMIZE)
    {
        m_pListener->OnSourceWindowMinimized();
    }
    return S_OK;
}
