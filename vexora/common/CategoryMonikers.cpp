/*
 * Walks a device category's monikers into a list, and finds a single moniker by its display name.
 * The search takes the category id out of the name, lists that category and compares whole names,
 * so each lookup enumerates anew.
 */
#include "CategoryMonikers.h"

namespace {

std::wstring FriendlyNameOf(IMoniker* pMoniker)
{
    ComPtr<IPropertyBag> bag;
    if (FAILED(pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))))
    {
        return std::wstring();
    }
    VARIANT value;
    VariantInit(&value);
    std::wstring name;
    // A missing or non-string property leaves the name empty, and the entry is still listed.
    if (SUCCEEDED(bag->Read(L"FriendlyName", &value, NULL)) && value.vt == VT_BSTR && value.bstrVal != NULL)
    {
        name = value.bstrVal;
    }
    VariantClear(&value);
    return name;
}

} // namespace

std::vector<CategoryMoniker> EnumerateCategory(REFCLSID category)
{
    std::vector<CategoryMoniker> entries;
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devEnum.Receive()))))
    {
        return entries;
    }
    ComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and no enumerator, so testing for failure alone would let a
    // null pointer through.
    if (devEnum->CreateClassEnumerator(category, monikers.Receive(), 0) != S_OK || !monikers)
    {
        return entries;
    }
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.Receive(), NULL) == S_OK)
    {
        LPOLESTR displayName = NULL;
        // An entry without a display name could not be looked up later, so it is skipped.
        if (FAILED(moniker->GetDisplayName(NULL, NULL, &displayName)) || displayName == NULL)
        {
            continue;
        }
        CategoryMoniker entry;
        entry.displayName = displayName;
        CoTaskMemFree(displayName);
        entry.friendlyName = FriendlyNameOf(moniker.Get());
        entry.moniker = moniker;
        entries.push_back(std::move(entry));
    }
    return entries;
}

ComPtr<IMoniker> ListedMoniker(const std::wstring& displayName)
{
    const std::wstring::size_type open = displayName.find(L":{");
    // If no opening brace was found, this search starts at npos and finds nothing either; both
    // results are checked below before use.
    const std::wstring::size_type close = displayName.find(L'}', open);
    if (displayName.compare(0, 8, L"@device:") != 0 || open == std::wstring::npos || close == std::wstring::npos)
    {
        return ComPtr<IMoniker>();
    }
    // Takes the id with both braces, as CLSIDFromString wants it. In "@device:sw:{C}\x" open is 10
    // and close is 13, so 3 characters from 11 give "{C}".
    const std::wstring categoryText = displayName.substr(open + 1, close - open);
    CLSID category;
    if (FAILED(CLSIDFromString(categoryText.c_str(), &category)))
    {
        return ComPtr<IMoniker>();
    }
    for (const CategoryMoniker& entry : EnumerateCategory(category))
    {
        if (lstrcmpiW(entry.displayName.c_str(), displayName.c_str()) == 0)
        {
            return entry.moniker;
        }
    }
    return ComPtr<IMoniker>();
}
