// The shipped filters the contract tables run against, one record each: where the filter comes
// from, the pins it must have and the media types its input must judge.
#pragma once

#include <streams.h>

#include <ostream>
#include <vector>

#include "ContractTables.h"

struct ShippedFilter
{
    const char* name;
    // The module's file in the build tree (a Unix path), registered before the first test.
    const wchar_t* modulePath;
    CLSID clsid;
    std::vector<PinRecord> pins;
    // The major type of what the output delivers.
    GUID outputMajor;
    // A type the first input pin takes; none for a filter without an input.
    CMediaType (*takes)();
};

const std::vector<ShippedFilter>& ShippedFilters();
// A failing test names its filter by the record's name.
void PrintTo(const ShippedFilter& filter, std::ostream* os);
