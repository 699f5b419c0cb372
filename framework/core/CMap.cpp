/*
 * Hashes text for CMap with wrapping unsigned arithmetic: "AB" gives 65 * 33 + 66 = 2211, and null
 * gives 0.
 */
#include "CMap.h"

UINT HashKey(LPCTSTR key)
{
    UINT hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); p && *p; ++p)
        hash = (hash << 5) + hash + *p;
    return hash;
}
