// The entries of a DirectShow category as the system device enumerator lists them: each one's
// moniker with its display name and friendly name, read without binding the filter. A category
// that cannot be enumerated, or has no entries, gives none.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "ComPtr.h"

struct CategoryMoniker
{
    std::wstring displayName;
    std::wstring friendlyName;
    ComPtr<IMoniker> moniker;
};

std::vector<CategoryMoniker> EnumerateCategory(REFCLSID category);

// The moniker of a device name ("@device:<kind>:{category}\...") as its category's listing
// gives it, the display names compared without regard to case; null when the name names no
// category or the listing has no such entry. A device name is never parsed: under 32-bit Wine
// parsing one starts a COM surrogate process that never serves and never ends.
ComPtr<IMoniker> ListedMoniker(const std::wstring& displayName);
