/*
 * Keeps skipped frame numbers in a vector and counts them in a separate field. The two agree until
 * FreeNumbers empties the vector alone.
 */
#include "CDroppedFrameList.h"

#include <string.h>

#include <new>

namespace {

const size_t kBlockEntries = 1024;

} // namespace

void CDroppedFrameList::Reset()
{
    FreeNumbers();
    m_lCount = 0;
}

void CDroppedFrameList::FreeNumbers()
{
    // The swap gives the memory back, which clear() need not do.
    std::vector<LONG>().swap(m_frames);
}

BOOL CDroppedFrameList::Append(LONG lFrame)
{
    // Room is reserved before anything changes, so on failure neither the list nor the count has
    // moved.
    if (m_frames.size() == m_frames.capacity())
    {
        try
        {
            m_frames.reserve(m_frames.capacity() + kBlockEntries);
        }
        catch (const std::bad_alloc&)
        {
            return FALSE;
        }
    }
    m_frames.push_back(lFrame);
    ++m_lCount;
    return TRUE;
}

HRESULT CDroppedFrameList::CopyTo(long lSize, long* plArray, long* plNumCopied) const
{
    if (plArray == NULL || plNumCopied == NULL)
    {
        return E_POINTER;
    }
    // The size is held against the count, not the vector: 3 frames need 12 bytes even after
    // FreeNumbers, when 0 numbers are copied.
    if (lSize != static_cast<long>(sizeof(LONG)) * m_lCount)
    {
        return E_INVALIDARG;
    }
    const long copied = static_cast<long>(m_frames.size());
    if (copied > 0)
    {
        memcpy(plArray, m_frames.data(), copied * sizeof(LONG));
    }
    *plNumCopied = copied;
    return S_OK;
}
