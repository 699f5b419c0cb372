// Fuzz entry for an AVI or WAV file as the toolkit's AVI source reads it: the reader, then what
// the source builds from each stream (checks, durations, media types).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CAviMemorySource.h"
#include "MediaFileReading.h"
#include "MediaStreamsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the file shows under the sanitizers.
    const std::vector<uint8_t> file(data, data + size);
    CAviMemorySource source(file.data(), file.size());
    std::vector<AviStream> streams;
    if (ReadMediaStreams(source, streams) == AviReadStatus::Ok)
    {
        CheckDescribedStreams(streams, size);
    }
    return 0;
}
