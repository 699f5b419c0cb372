// The form in which a model lives in one binary registry value: the CRC-32 of the model's archive
// bytes (4 bytes, little-endian), then those bytes. The CRC is the one of zlib, PNG and
// IEEE 802.3; that of no bytes is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "KfwTypes.h"

class IVxSerializable;

class CVxRegistryBlob
{
public:
    static const UINT kCrcSize = 4;

    static uint32_t Crc32(const BYTE* data, size_t size);

    // The value that holds what the model stores of itself. A file exception of the framework
    // while it stores becomes CVxException with an empty text; every other exception passes on.
    static std::vector<BYTE> Build(IVxSerializable& model);

    // Lets the model load itself from the archive bytes of a value. A value shorter than the CRC,
    // or whose CRC differs, throws CVxException with an empty text before the model is touched. A
    // file exception of the framework while the model loads becomes the same CVxException; the
    // archive's own exceptions (an early end) and the model's pass on unchanged, and what the
    // model read before them stays in it.
    static void Read(const BYTE* value, UINT size, IVxSerializable& model);
};
