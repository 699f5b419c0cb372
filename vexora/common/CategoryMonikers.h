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
