// Fuzz entry for reading a registry value: the first byte's low bit chooses whether the rest is
// the value as it stands (the CRC test sees it) or archive bytes given a matching CRC first (the
// settings archive reads them). Only the program's and the framework's own exceptions end an
// input; anything else that escapes is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CException.h"
#include "CKeldraAppSettingsRecord.h"
#include "CVxException.h"
#include "CVxRegistryBlob.h"
#include "IVxSerializable.h"

namespace {

class SettingsReader : public IVxSerializable
{
public:
    void Serialize(CArchive& ar) override { record.Serialize(ar); }
    CKeldraAppSettingsRecord record;
};

std::vector<BYTE> WithCrc(const uint8_t* data, size_t size)
{
    const uint32_t crc = CVxRegistryBlob::Crc32(data, size);
    std::vector<BYTE> value = {static_cast<BYTE>(crc), static_cast<BYTE>(crc >> 8), static_cast<BYTE>(crc >> 16),
                               static_cast<BYTE>(crc >> 24)};
    value.insert(value.end(), data, data + size);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x100000)
        return 0;
    // An exact-size copy, so a read past the value shows under the sanitizers.
    std::vector<BYTE> value =
        (data[0] & 1) != 0 ? WithCrc(data + 1, size - 1) : std::vector<BYTE>(data + 1, data + size);
    SettingsReader reader;
    try
    {
        CVxRegistryBlob::Read(value.data(), static_cast<UINT>(value.size()), reader);
    }
    catch (const CVxException&)
    {
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return 0;
}
