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
    if (devEnum->CreateClassEnumerator(category, monikers.Receive(), 0) != S_OK || !monikers)
    {
        return entries;
    }
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.Receive(), NULL) == S_OK)
    {
        LPOLESTR displayName = NULL;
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
