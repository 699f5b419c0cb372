/*
 * Reads back what a registration left in the registry and in the system device enumerator.
 * FindRegisteredFilter walks a category's monikers until an entry's CLSID matches, then fills the
 * result from that entry's property bag. Failures come back as false, an empty string or a result
 * with found unset, never as an error code. COM must be initialised on the calling thread for the
 * category search.
 */
#include "TestRegistry.h"

#include <dshow.h>

#include "ComPtr.h"

namespace {

std::wstring BagString(IPropertyBag* pBag, const wchar_t* name)
{
    VARIANT var;
    VariantInit(&var);
    std::wstring text;
    if (SUCCEEDED(pBag->Read(name, &var, NULL)) && var.vt == VT_BSTR)
    {
        text = var.bstrVal;
    }
    VariantClear(&var);
    return text;
}

void ReadFilterData(IPropertyBag* pBag, RegisteredFilter& entry)
{
    VARIANT var;
    VariantInit(&var);
    BYTE* pData = NULL;
    // The order matters: the type is checked before parray is touched, and the 12-byte minimum
    // covers the DWORDs read at offsets 4 and 8. If a check fails, merit and pins stay 0.
    if (SUCCEEDED(pBag->Read(L"FilterData", &var, NULL)) && var.vt == (VT_ARRAY | VT_UI1) &&
        var.parray->rgsabound[0].cElements >= 12 &&
        SUCCEEDED(SafeArrayAccessData(var.parray, reinterpret_cast<void**>(&pData))))
    {
        CopyMemory(&entry.merit, pData + 4, sizeof(DWORD));
        CopyMemory(&entry.pins, pData + 8, sizeof(DWORD));
        SafeArrayUnaccessData(var.parray);
    }
    VariantClear(&var);
}

} // namespace

std::wstring RegistryGuidText(REFGUID guid)
{
    WCHAR text[CHARS_IN_GUID];
    StringFromGUID2(guid, text, CHARS_IN_GUID);
    return text;
}

bool RegistryKeyExists(HKEY root, const std::wstring& path)
{
    HKEY hkey = NULL;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    {
        return false;
    }
    RegCloseKey(hkey);
    return true;
}

std::wstring RegistryString(HKEY root, const std::wstring& path, const wchar_t* name)
{
    WCHAR value[MAX_PATH] = L"";
    DWORD cb = sizeof(value);
    // Only a REG_SZ value is accepted, and one too long for the buffer gives "" just as a missing
    // one does.
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, NULL, value, &cb) != ERROR_SUCCESS)
    {
        return std::wstring();
    }
    return value;
}

RegisteredFilter FindRegisteredFilter(REFCLSID category, REFCLSID clsid)
{
    RegisteredFilter result;
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devEnum.Receive()))))
    {
        return result;
    }
    ComPtr<IEnumMoniker> monikers;
    // An empty category answers S_FALSE without an enumerator, which is a success code, so the
    // test is against S_OK.
    if (devEnum->CreateClassEnumerator(category, monikers.Receive(), 0) != S_OK)
    {
        return result;
    }
    ComPtr<IMoniker> moniker;
    while (!result.found && monikers->Next(1, moniker.Receive(), NULL) == S_OK)
    {
        ComPtr<IPropertyBag> bag;
        CLSID found = CLSID_NULL;
        // An entry that cannot be bound, or whose CLSID text does not parse, is passed over and
        // the search goes on.
        if (FAILED(moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))) ||
            FAILED(CLSIDFromString(BagString(bag.Get(), L"CLSID").c_str(), &found)) || !IsEqualCLSID(found, clsid))
        {
            continue;
        }
        result.found = true;
        result.friendlyName = BagString(bag.Get(), L"FriendlyName");
        LPOLESTR name = NULL;
        if (SUCCEEDED(moniker->GetDisplayName(NULL, NULL, &name)))
        {
            result.displayName = name;
        }
        // After a failed GetDisplayName the pointer is normally still NULL, which CoTaskMemFree
        // accepts.
        CoTaskMemFree(name);
        ReadFilterData(bag.Get(), result);
    }
    return result;
}
