// Fuzz entry for the bitmap record: the first byte chooses the archive's buffer size, the rest is
// an archive of bitmap records read one after another as a bitmap loads them -- the three values
// checked, then the promised pixel bytes taken into a block of that size. A record that passes
// the checks and then promises more bytes than the input holds is a fault: the check is there so
// that no block is sized from such a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"
#include "VxBitmapRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int bufferSize = 128 << (data[0] % 6);
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, bufferSize);
    try
    {
        for (;;)
        {
            const VxBitmapRecord record = VxReadBitmapRecord(ar);
            if (record.byteCount > bytes.size())
                std::abort();
            std::vector<BYTE> pixels(record.byteCount);
            if (ar.Read(pixels.data(), record.byteCount) != record.byteCount)
                std::abort();
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return 0;
}
