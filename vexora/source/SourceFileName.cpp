/*
 * Hands out the loaded path as a string the caller frees with CoTaskMemFree; the optional media
 * type carries no format block.
 */
#include "SourceFileName.h"

HRESULT CopySourceFileName(const std::wstring& path, const GUID& subtype, LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (ppszFileName == NULL)
    {
        return E_POINTER;
    }
    *ppszFileName = NULL;
    if (path.empty())
    {
        return E_FAIL;
    }
    // Includes the terminator: "a.avi" takes (5 + 1) * 2 = 12 bytes.
    const size_t bytes = (path.size() + 1) * sizeof(WCHAR);
    *ppszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (*ppszFileName == NULL)
    {
        return E_OUTOFMEMORY;
    }
    memcpy(*ppszFileName, path.c_str(), bytes);
    if (pmt != NULL)
    {
        ZeroMemory(pmt, sizeof(*pmt));
        pmt->majortype = MEDIATYPE_Stream;
        pmt->subtype = subtype;
    }
    return S_OK;
}
