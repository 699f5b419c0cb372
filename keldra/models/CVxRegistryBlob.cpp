/*
 * Turns a model into a checksummed byte block for a registry value and back. Build serializes the
 * model into a memory file and puts the CRC in front of the bytes; Read checks the CRC before it
 * lets the model load from them. Both go through SerializeThrough, so file exceptions are
 * translated alike in the two directions.
 */
#include "CVxRegistryBlob.h"

#include <zlib.h>

#include "CArchive.h"
#include "CFileException.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "IVxSerializable.h"

namespace {

const UINT kMemFileGrowth = 1024;
const int kArchiveBufferSize = 4096;

// Serializes the model through an archive over the file, closing the archive when it is done.
void SerializeThrough(CMemFile& file, UINT mode, IVxSerializable& model)
{
    // With this flag an archive destroyed by an exception on its way out does not try to flush.
    CArchive ar(&file, mode | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
    try
    {
        model.Serialize(ar);
        ar.Close();
    }
    catch (CFileException* e)
    {
        e->Delete();
        ar.Abort();
        throw CVxException("");
    }
}

} // namespace

uint32_t CVxRegistryBlob::Crc32(const BYTE* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0)
    {
        // zlib takes a 32-bit length, so larger data goes in steps of at most 1 GiB; 2.5 GiB takes
        // three, each continuing from the previous CRC.
        const uInt step = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, data, step);
        data += step;
        size -= step;
    }
    return static_cast<uint32_t>(crc);
}

std::vector<BYTE> CVxRegistryBlob::Build(IVxSerializable& model)
{
    CMemFile file(kMemFileGrowth);
    SerializeThrough(file, CArchive::store, model);
    const size_t size = static_cast<size_t>(file.GetLength());
    std::vector<BYTE> value(kCrcSize + size);
    // Storing leaves the file position at the end, so it is rewound before the bytes are copied
    // out.
    file.SeekToBegin();
    file.Read(value.data() + kCrcSize, static_cast<UINT>(size));
    const uint32_t crc = Crc32(value.data() + kCrcSize, size);
    for (size_t i = 0; i < kCrcSize; ++i)
    {
        // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
        value[i] = static_cast<BYTE>(crc >> (8 * i));
    }
    return value;
}

void CVxRegistryBlob::Read(const BYTE* value, UINT size, IVxSerializable& model)
{
    if (value == nullptr || size < kCrcSize)
    {
        throw CVxException("");
    }
    uint32_t stored = 0;
    for (size_t i = 0; i < kCrcSize; ++i)
    {
        stored |= static_cast<uint32_t>(value[i]) << (8 * i);
    }
    if (Crc32(value + kCrcSize, size - kCrcSize) != stored)
    {
        throw CVxException("");
    }
    // The archive reads a copy of exactly the archive bytes, so nothing can read past them.
    std::vector<BYTE> archive(value + kCrcSize, value + size);
    CMemFile file(archive.data(), size - kCrcSize);
    SerializeThrough(file, CArchive::load, model);
}
