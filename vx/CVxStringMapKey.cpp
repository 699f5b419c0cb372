/*
 * Lower-cases a copy for hashing, so the key keeps its own spelling.
 */
#include "CVxStringMapKey.h"

#include "CMap.h"

UINT HashKey(const CVxStringMapKey& key)
{
    CString lower(key.GetText());
    lower.MakeLower();
    return HashKey(static_cast<LPCTSTR>(lower));
}
