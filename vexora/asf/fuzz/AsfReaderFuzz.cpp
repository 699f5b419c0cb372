// Fuzz entry for the ASF reader: the input is a whole file. Every fragment it reports must lie
// inside the input and add up to its sample's size, and a key-sample search must land on a
// sample of the stream (a sanitizer build also catches any read outside the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CAsfReader.h"
#include "CAviMemorySource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the file shows under the sanitizers.
    const std::vector<uint8_t> file(data, data + size);
    CAviMemorySource source(file.data(), file.size());
    CAsfReader reader;
    if (reader.Read(source) != AsfReadStatus::Ok)
    {
        return 0;
    }
    for (size_t s = 0; s < reader.Streams().size(); s++)
    {
        const AsfStream& stream = reader.Streams()[s];
        for (const AsfSample& sample : stream.samples)
        {
            uint64_t total = 0;
            for (const AsfFragment& fragment : sample.fragments)
            {
                if (fragment.position > size || fragment.size > size - fragment.position)
                {
                    std::abort();
                }
                total += fragment.size;
            }
            if (total != sample.size)
            {
                std::abort();
            }
        }
        const uint64_t middle = reader.Duration() / 2;
        if (reader.KeySampleBefore(s, middle) >= stream.samples.size())
        {
            std::abort();
        }
    }
    return 0;
}
