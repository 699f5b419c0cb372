// The filters the contract tables run against, one record each: where the filter comes from, what
// it is given before it is tested, the pins it must have, the media types its input must judge
// and the interfaces it answers and refuses.
#pragma once

#include <streams.h>

#include <ostream>
#include <vector>

#include "ContractTables.h"

struct ShippedFilter
{
    const char* name;
    // The module's file in the build tree (a Unix path), registered before the first test; none
    // for a filter the toolkit makes itself, which the test program links and makes as the toolkit
    // does (`create`), its own count of live objects then standing for the module's.
    const wchar_t* modulePath;
    CLSID clsid;
    std::vector<PinRecord> pins;
    // The major type of what the output delivers; GUID_NULL for a filter without an output.
    GUID outputMajor;
    // A type the first input pin takes; none for a filter without an input.
    CMediaType (*takes)();
    // Interfaces the filter answers besides IUnknown, IPersist, IMediaFilter and IBaseFilter, and
    // interfaces it must refuse.
    std::vector<IID> answers;
    std::vector<IID> refuses;
    // How the toolkit makes a filter it never asks the registry for; none: by class id.
    LPFNNewCOMObject create = NULL;
    // What its maker gives the filter before it is used (a file loaded or named, its streams and
    // types); none when it needs nothing.
    HRESULT (*prepare)(IBaseFilter*) = NULL;
    // What the paused graph answers: a live source cannot cue.
    HRESULT paused = S_OK;
};

const std::vector<ShippedFilter>& ShippedFilters();
// The toolkit's own filters: those it makes itself and those it registers by class id.
const std::vector<ShippedFilter>& ToolkitFilters();
// 16-bit mono PCM at 8000 Hz: a type every sound input of ours takes.
CMediaType MonoPcm16();
// A failing test names its filter by the record's name.
void PrintTo(const ShippedFilter& filter, std::ostream* os);
