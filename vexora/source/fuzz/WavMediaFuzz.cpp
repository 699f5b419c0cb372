// Fuzz entry for a WAV file as the toolkit's AVI source reads it: the WAV reader alone (plain
// PCM cut into pieces, coded speech cut into its frames), then what the source builds from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CAviMemorySource.h"
#include "CWavReader.h"
#include "MediaStreamsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    CAviMemorySource source(file.data(), file.size());
    CWavReader reader;
    if (reader.Read(source) == AviReadStatus::Ok)
    {
        CheckDescribedStreams({reader.Stream()}, size);
    }
    return 0;
}
