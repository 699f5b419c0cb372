// The frames a stream skipped because they were already late: their numbers in order and how
// many there were. The numbers are kept in blocks of 1024; when no further block can be had the
// frame is not listed, and the caller does not skip it. The count outlives the numbers: a stream
// that ends frees them, and its count is still answered, with nothing left to copy.
#pragma once

#include <windows.h>

#include <vector>

class CDroppedFrameList
{
public:
    // A new stream: no numbers, a count of 0.
    void Reset();
    // The stream ended: the numbers go, the count stays.
    void FreeNumbers();
    // Lists one skipped frame; FALSE when there is no room for it.
    BOOL Append(LONG lFrame);
    LONG Count() const { return m_lCount; }
    // The listed numbers into an array of exactly lSize bytes (4 bytes a frame): E_INVALIDARG
    // for any other size.
    HRESULT CopyTo(long lSize, long* plArray, long* plNumCopied) const;

private:
    std::vector<LONG> m_frames;
    LONG m_lCount = 0;
};
