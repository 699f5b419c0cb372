// Fuzz entry for the worklist file: the first byte chooses the archive's buffer size, the rest is
// a worklist file read as the worklist reads one -- the header, then each item's folder and name,
// the name checked and its extension fixed, its full path looked up without regard to case. A
// bad name or a listed path ends the reading as it ends the worklist's. Each item takes at least
// its two length bytes, so more items than half the input is a fault of the walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CKeldraWorklistPathIndex.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CVxFileUtility.h"
#include "KeldraItemNames.h"
#include "KeldraWorklistFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int bufferSize = 128 << (data[0] % 6);
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, bufferSize);
    CVxFileUtility files;
    CKeldraWorklistPathIndex paths;
    std::deque<int> items; // their addresses name the items in the index
    try
    {
        const KeldraWorklistHeader header = KeldraLoadWorklistHeader(ar);
        for (int i = 0; i < header.count; ++i)
        {
            CString folder;
            CString name;
            KeldraLoadWorklistEntry(ar, folder, name);
            if (!files.IsValidFileName(name))
                break;
            KeldraFixExtension(name, CString());
            const CString path = files.CombinePath(folder, name);
            if (!paths.Find(path).empty())
                break;
            items.push_back(i);
            paths.Set(&items.back(), path);
            if (items.size() > bytes.size() / 2)
                std::abort();
        }
    }
    catch (const CVxException&)
    {
    }
    catch (CException* e)
    {
        e->Delete();
    }
    if (paths.GetCount() != items.size())
        std::abort();
    return 0;
}
