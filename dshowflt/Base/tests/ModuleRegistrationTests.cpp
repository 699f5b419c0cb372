// A module built on the base classes alone, registered into the test prefix with its
// DllRegisterServer (AMovieDllRegisterServer2): its COM servers, its filters in the DirectShow
// filters category with their merit, creation through COM, and the removal of all of it.
#include <gtest/gtest.h>
#include <streams.h>

#include <string>

#include "ComApartment.h"
#include "ComPtr.h"
#include "TestIds.h"
#include "TestRegistry.h"
#include "WinePath.h"

namespace {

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
        const std::wstring clsidKey = L"CLSID\\" + RegistryGuidText(*c.clsid);
        EXPECT_EQ(c.name, RegistryString(HKEY_CLASSES_ROOT, clsidKey, NULL));
        EXPECT_EQ(L"Both", RegistryString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", L"ThreadingModel"));
        EXPECT_EQ(lstrlenW(path.c_str()),
                  lstrlenW(RegistryString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", NULL).c_str()));
        const RegisteredFilter entry = FindRegisteredFilter(CLSID_LegacyAmFilterCategory, *c.clsid);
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
        EXPECT_FALSE(FindRegisteredFilter(CLSID_LegacyAmFilterCategory, *c.clsid).found);
        EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + RegistryGuidText(*c.clsid)));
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
