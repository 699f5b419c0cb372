// A module built on the base classes alone, registered into the test prefix with its
// DllRegisterServer (AMovieDllRegisterServer2): its COM servers, its filters in the DirectShow
// filters category with their merit, creation through COM, and the removal of all of it.
#include <gtest/gtest.h>
#include <streams.h>

#include <string>

#include "ComApartment.h"
#include "ComPtr.h"
#include "TestIds.h"
#include "WinePath.h"

namespace {

std::wstring GuidText(REFGUID guid)
{
    WCHAR text[CHARS_IN_GUID];
    StringFromGUID2(guid, text, CHARS_IN_GUID);
    return text;
}

std::wstring ReadString(const std::wstring& path, const wchar_t* name)
{
    WCHAR value[MAX_PATH] = L"";
    DWORD cb = sizeof(value);
    if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, NULL, value, &cb) != ERROR_SUCCESS)
    {
        return std::wstring();
    }
    return value;
}

bool KeyExists(const std::wstring& path)
{
    HKEY hkey = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    {
        return false;
    }
    RegCloseKey(hkey);
    return true;
}

struct FoundFilter
{
    bool found = false;
    std::wstring friendlyName;
    DWORD merit = 0;
};

// Looks for the class in the DirectShow filters category through the system device enumerator;
// the filter data begins with the record's version and merit.
FoundFilter FindInFilterCategory(REFCLSID clsid)
{
    FoundFilter result;
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(devEnum.Receive()))))
    {
        return result;
    }
    ComPtr<IEnumMoniker> monikers;
    if (devEnum->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, monikers.Receive(), 0) != S_OK)
    {
        return result;
    }
    ComPtr<IMoniker> moniker;
    while (!result.found && monikers->Next(1, moniker.Receive(), NULL) == S_OK)
    {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(bag.Receive()))))
        {
            continue;
        }
        VARIANT var;
        VariantInit(&var);
        CLSID found = CLSID_NULL;
        result.found = SUCCEEDED(bag->Read(L"CLSID", &var, NULL)) && var.vt == VT_BSTR &&
                       SUCCEEDED(CLSIDFromString(var.bstrVal, &found)) && IsEqualCLSID(found, clsid);
        VariantClear(&var);
        if (!result.found)
        {
            continue;
        }
        if (SUCCEEDED(bag->Read(L"FriendlyName", &var, NULL)) && var.vt == VT_BSTR)
        {
            result.friendlyName = var.bstrVal;
        }
        VariantClear(&var);
        BYTE* pData = NULL;
        if (SUCCEEDED(bag->Read(L"FilterData", &var, NULL)) && var.vt == (VT_ARRAY | VT_UI1) &&
            var.parray->rgsabound[0].cElements >= 8 &&
            SUCCEEDED(SafeArrayAccessData(var.parray, reinterpret_cast<void**>(&pData))))
        {
            CopyMemory(&result.merit, pData + 4, sizeof(DWORD));
            SafeArrayUnaccessData(var.parray);
        }
        VariantClear(&var);
    }
    return result;
}

typedef HRESULT(STDAPICALLTYPE* ServerEntry)();

ServerEntry EntryPoint(HMODULE module, const char* name)
{
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<ServerEntry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(ModuleRegistrationTest, RegistersFindsCreatesAndUnregistersTheFilters)
{
    ComApartment com;
    // The build gives a path of its own file system.
    const std::wstring path = WinePath(KOVA_TEST_MODULE_PATH);
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(nullptr, module) << "cannot load the test filter module";
    ServerEntry registerServer = EntryPoint(module, "DllRegisterServer");
    ServerEntry unregisterServer = EntryPoint(module, "DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);

    ASSERT_EQ(S_OK, registerServer());

    struct Case
    {
        const CLSID* clsid;
        const wchar_t* name;
        bool listed;
        DWORD merit;
    };
    const Case cases[] = {
        {&CLSID_TestCopyTransform, L"Kova Test Copy Transform", true, 0x200000},
        {&CLSID_TestDynamicTransform, L"Kova Test Dynamic Transform", false, 0},
        {&CLSID_TestSink, L"Kova Test Sink", true, static_cast<DWORD>(MERIT_DO_NOT_USE)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name);
        const std::wstring clsidKey = L"CLSID\\" + GuidText(*c.clsid);
        EXPECT_EQ(c.name, ReadString(clsidKey, NULL));
        EXPECT_EQ(L"Both", ReadString(clsidKey + L"\\InprocServer32", L"ThreadingModel"));
        EXPECT_EQ(lstrlenW(path.c_str()), lstrlenW(ReadString(clsidKey + L"\\InprocServer32", NULL).c_str()));
        const FoundFilter entry = FindInFilterCategory(*c.clsid);
        EXPECT_EQ(c.listed, entry.found);
        if (c.listed)
        {
            EXPECT_EQ(c.name, entry.friendlyName);
            EXPECT_EQ(c.merit, entry.merit);
        }

        // Created by COM through the module's class factory.
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(S_OK, CoCreateInstance(*c.clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         reinterpret_cast<void**>(filter.Receive())));
        CLSID clsid = CLSID_NULL;
        EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
        EXPECT_TRUE(IsEqualCLSID(*c.clsid, clsid));
    }

    ASSERT_EQ(S_OK, unregisterServer());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name);
        EXPECT_FALSE(FindInFilterCategory(*c.clsid).found);
        EXPECT_FALSE(KeyExists(L"CLSID\\" + GuidText(*c.clsid)));
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(*c.clsid, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                        reinterpret_cast<void**>(filter.Receive())));
    }
    // What is gone already is no failure.
    EXPECT_EQ(S_OK, unregisterServer());
    CoFreeUnusedLibraries();
    FreeLibrary(module);
}

} // namespace
