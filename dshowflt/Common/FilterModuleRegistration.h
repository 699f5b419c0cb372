// What a filter module's DllRegisterServer and DllUnregisterServer write and remove, described
// once per module: its COM servers and its filters in the DirectShow filters category (the
// class-factory table, AMovieDllRegisterServer2), each filter's entries in further categories
// where capture graphs and compressor lists look for it, and the module's type library.
#pragma once

#include <streams.h>

// How a category entry names its instance: by the text of the filter's class id (the form the
// device monikers of capture devices and compressors take) or by the filter's name.
enum class CategoryInstance
{
    ClassId,
    FilterName,
};

enum class CategoryListing
{
    // Listed with the name and merit of the filter's setup record.
    Listed,
    // Listed with its pins as well, for categories whose users match media types.
    ListedWithPins,
    // Never listed: registering and unregistering both take away an entry found there.
    KeptOut,
};

struct CategoryEntry
{
    const CLSID* category;
    const AMOVIESETUP_FILTER* filter;
    CategoryInstance instance;
    CategoryListing listing;
};

struct ModuleDesc
{
    const CategoryEntry* categories;
    size_t categoryCount;
    // The module's own type library (resource 1 TYPELIB of the module's file), or NULL.
    const GUID* typeLibrary;
    // What the module keeps besides its registration (its stored options), removed first when it
    // is unregistered; its result does not stop the unregistration. NULL when there is none.
    HRESULT (*removeStoredState)() = NULL;
};

// The setup record of a filter's one input or one output pin that takes one media type. A
// transform filter's pins may name each other as the pin they connect to.
constexpr AMOVIESETUP_PIN SetupPin(PIN_DIRECTION direction, const AMOVIESETUP_MEDIATYPE* type,
                                   LPCWSTR connectsToPin = NULL)
{
    return {const_cast<LPWSTR>(direction == PINDIR_INPUT ? L"Input" : L"Output"),
            FALSE,
            direction == PINDIR_OUTPUT ? TRUE : FALSE,
            FALSE,
            FALSE,
            &CLSID_NULL,
            const_cast<LPWSTR>(connectsToPin),
            1,
            type};
}

// Registers the module's servers and filters, then its category entries, then its type library
// (telling the user when that fails). Stops at the first step that fails and returns its result;
// S_OK otherwise. No exception leaves it.
HRESULT RegisterFilterModule(const ModuleDesc& module);
// Removes all RegisterFilterModule writes: every step runs even when an earlier one failed, and
// what is not there is no failure. Returns the first failure, S_OK otherwise.
HRESULT UnregisterFilterModule(const ModuleDesc& module);

// A filter module whose registration is all its ModuleDesc says defines it under this name and
// links kmm_filter_module, whose DllRegisterServer and DllUnregisterServer act on it (and
// dsbase_dll_main for its DllMain).
extern const ModuleDesc g_FilterModule;
