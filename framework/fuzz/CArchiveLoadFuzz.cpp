// Fuzz entry for loading an archive: the first byte chooses the archive's buffer size (so values
// and texts cross buffer refills at every offset), the rest is the archive itself, read as a
// sequence of one type byte and the value of that type, every typed read an archive offers. Only
// the framework's own exceptions end an input; anything else that escapes is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"

namespace {

template <class T>
void ReadOne(CArchive& ar)
{
    T value{};
    ar >> value;
}

// One typed read per type byte, in the order of the archive's loading operators.
void (*const kReads[])(CArchive&) = {
    ReadOne<bool>,  ReadOne<char>,     ReadOne<unsigned char>,      ReadOne<short>, ReadOne<unsigned short>,
    ReadOne<int>,   ReadOne<unsigned>, ReadOne<long long>,          ReadOne<float>, ReadOne<double>,
    ReadOne<CTime>, ReadOne<CString>,  ReadOne<unsigned long long>,
};
const size_t kReadCount = sizeof kReads / sizeof kReads[0];

// The raw form: one count byte, then up to that many bytes.
void ReadRaw(CArchive& ar)
{
    unsigned char count = 0;
    ar >> count;
    BYTE bytes[255];
    ar.Read(bytes, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int bufferSize = 128 << (data[0] % 6);
    // An exact-size copy, so a read past the input shows under the sanitizers.
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, bufferSize);
    try
    {
        unsigned char type = 0;
        while (ar.Read(&type, 1) == 1)
        {
            if (type < kReadCount)
                kReads[type](ar);
            else
                ReadRaw(ar);
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return 0;
}
