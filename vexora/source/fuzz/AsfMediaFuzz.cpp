// Fuzz entry for an ASF file as the toolkit's ASF source reads it: the reader, each stream
// described as the AVI layer describes one, then what the source builds from it. A video
// stream whose times run backwards is never described as one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AsfStreamDescription.h"
#include "CAsfReader.h"
#include "CAviMemorySource.h"
#include "MediaStreamsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    CAviMemorySource source(file.data(), file.size());
    CAsfReader reader;
    if (reader.Read(source) != AsfReadStatus::Ok)
    {
        return 0;
    }
    std::vector<AviStream> streams;
    for (const AsfStream& stream : reader.Streams())
    {
        streams.push_back(DescribeAsfStream(stream));
        const std::vector<AsfSample>& samples = stream.samples;
        if (stream.kind == AsfStreamKind::Video && !samples.empty() && samples.back().time < samples.front().time &&
            streams.back().type != 0)
        {
            std::abort();
        }
    }
    CheckDescribedStreams(streams, size);
    return 0;
}
