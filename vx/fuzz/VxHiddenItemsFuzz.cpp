// Fuzz entry for the bitmap menu's stored hidden items: the first byte chooses the archive's
// buffer size, the rest is read as the organizer reads it -- the hidden commands, then the hidden
// popups' paths -- again and again until the archive ends. Each path is walked down a menu of
// eight items per level, four levels deep, as the organizer walks the real menu. Only the
// framework's own exceptions end an input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CMemFile.h"
#include "VxHiddenItems.h"

namespace {

constexpr int kItemsPerLevel = 8;
constexpr int kLevels = 4;

// The depth a path reaches in the model menu; -1 when a position leaves it.
int Walk(const std::vector<int>& path)
{
    int depth = 0;
    for (int position : path)
    {
        if (position == -1)
            std::abort(); // -1 ends a path and is never a step of it
        if (position < 0 || position >= kItemsPerLevel || depth == kLevels)
            return -1;
        ++depth;
    }
    return depth;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int bufferSize = 128 << (data[0] % 6);
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, bufferSize);
    size_t hidden = 0;
    try
    {
        for (;;)
        {
            vx::ReadHiddenCommands(ar, [&hidden](int) { ++hidden; });
            vx::ReadHiddenPopupPaths(ar, [&hidden](const std::vector<int>& path) {
                if (Walk(path) > 0)
                    ++hidden;
            });
            // Every item read took at least its own four bytes.
            if (hidden > bytes.size() / 4)
                std::abort();
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return 0;
}
