/*
 * Looks up the message once, at construction, and keeps the code beside it.
 */
#include "CVxHRFailedException.h"

#include "VxErrorTexts.h"

CVxHRFailedException::CVxHRFailedException(HRESULT hr) : CVxException(GetHResultText(hr)), m_hr(hr)
{
}

HRESULT CVxHRFailedException::GetHResult() const
{
    return m_hr;
}
