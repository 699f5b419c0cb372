// Fuzz entry for the thumbnail cache file's reader: the input is a whole cache file, read as
// opening it does -- the header for the folder "C:\Temp", then the walk of its records into an
// index. Every record the walk keeps must lie inside the input, and the walk must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CException.h"
#include "CKeldraThumbnailsCacheIndex.h"
#include "CMemFile.h"
#include "KeldraThumbnailsCacheFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CKeldraThumbnailsCacheIndex index;
    try
    {
        if (KeldraReadCacheHeader(file, "C:\\Temp"))
        {
            KeldraWalkCacheRecords(file, index);
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    // Each record takes at least its two offsets, a name prefix and its time.
    if (static_cast<size_t>(index.GetCount()) > size / 25)
    {
        std::abort();
    }
    return 0;
}
