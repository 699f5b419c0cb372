// Opening a thumbnail cache file of 10,000 records: the header check and the walk that builds
// the index (the pictures are read only on demand). Target: below 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "CKeldraThumbnailsCache.h"
#include "CacheFileBuilder.h"
#include "CacheFileFolder.h"
#include "KeldraThumbnailsCacheFile.h"

namespace {
const int kRecords = 10000;

void OpenCacheOfTenThousandRecords(benchmark::State& state)
{
    CacheFileFolder folder;
    CacheFileBuilder file(kKeldraCacheSignature, folder.Folder());
    for (int i = 0; i < kRecords; ++i)
    {
        file.AddRecord("C:\\Users\\Someone\\Documents\\Kova Scenecraft\\Capture " + std::to_string(i) + ".avi",
                       1760000000 + i, 100, 75, static_cast<uint8_t>(i));
    }
    folder.Write(file.Bytes());
    for (auto _ : state)
    {
        CKeldraThumbnailsCache cache;
        if (!cache.Open(folder.Folder().c_str(), 1) || cache.GetIndex().GetCount() != kRecords)
        {
            state.SkipWithError("the cache file was not read whole");
            break;
        }
    }
}
BENCHMARK(OpenCacheOfTenThousandRecords)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
