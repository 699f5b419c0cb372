// Fuzz entry for the AVI and WAV readers: the input is a whole file. Every chunk a reader reports
// must lie inside the input (a sanitizer build also catches any read outside it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CAviMemorySource.h"
#include "MediaFileReading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the file shows under the sanitizers.
    const std::vector<uint8_t> file(data, data + size);
    CAviMemorySource source(file.data(), file.size());
    std::vector<AviStream> streams;
    if (ReadMediaStreams(source, streams) != AviReadStatus::Ok)
    {
        return 0;
    }
    for (const AviStream& stream : streams)
    {
        for (const AviChunk& chunk : stream.chunks)
        {
            if (chunk.position > size || chunk.size > size - chunk.position)
            {
                std::abort();
            }
        }
    }
    return 0;
}
