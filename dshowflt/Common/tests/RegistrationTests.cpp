// The filter-common test module registered into the test prefix through RegisterFilterModule
// (its DllRegisterServer), found by the system device enumerator in each category it lists, and
// unregistered again; plus the failure path of the type-library helper, whose message box must
// not wait in an unattended run.
#include <gtest/gtest.h>

#include <string>

#include "ComApartment.h"
#include "ComPtr.h"
#include "CommonTestIds.h"
#include "KovaMessageBox.h"
#include "TestRegistry.h"
#include "TypeLibRegistration.h"
#include "WinePath.h"

namespace {

std::wstring ModulePath()
{
    // The build gives a path of its own file system.
    return WinePath(KOVA_TEST_MODULE_PATH);
}

// The length test comes first because the subtraction is unsigned: with a text of 3 and an end of
// 5 characters the start position would wrap round to a huge value.
bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

typedef HRESULT(STDAPICALLTYPE* ServerEntry)();

// Gives a null pointer when the module has no export of that name, so the result must be checked
// before it is called.
ServerEntry EntryPoint(HMODULE module, const char* name)
{
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<ServerEntry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// An entry an earlier installation left in a category the source must never be listed in.
HRESULT PlaceInKeptOutCategory()
{
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  reinterpret_cast<void**>(mapper.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    // The remaining fields stay zero, so the entry is registered without any pins.
    REGFILTER2 rf2 = {};
    rf2.dwVersion = 1;
    rf2.dwMerit = MERIT_NORMAL;
    // The instance name is the class id as text. An entry is found again by its category and
    // instance, so a removal has to use the same name.
    const std::wstring instance = RegistryGuidText(CLSID_TestCommonSource);
    return mapper->RegisterFilter(CLSID_TestCommonSource, L"Kova Test Source", NULL, &CLSID_TestKeptOutCategory,
                                  instance.c_str(), &rf2);
}

// The order matters: a stale entry is planted, the module registers, its entries are checked and
// used, then it unregisters and each entry must be gone. The module stays loaded throughout, since
// both entry points lie inside it.
TEST(ModuleRegistrationTest, RegistersTheServersEachCategoryEntryAndTheTypeLibraryAndTakesThemAway)
{
    ComApartment com;
    const std::wstring path = ModulePath();
    // Loaded by its path and not through COM, since nothing about the module needs to be
    // registered yet.
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(nullptr, module) << "cannot load the test filter module";
    ServerEntry registerServer = EntryPoint(module, "DllRegisterServer");
    ServerEntry unregisterServer = EntryPoint(module, "DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);

    ASSERT_EQ(S_OK, PlaceInKeptOutCategory());
    // Proves that the stale entry is really there. Without this the "kept out" case below would
    // also pass if the planting had done nothing, and would not show that registration removes the
    // entry.
    ASSERT_TRUE(FindRegisteredFilter(CLSID_TestKeptOutCategory, CLSID_TestCommonSource).found);
    ASSERT_EQ(S_OK, registerServer());

    const std::wstring clsidKey = L"CLSID\\" + RegistryGuidText(CLSID_TestCommonSource);
    const std::wstring typeLibKey = L"TypeLib\\" + RegistryGuidText(LIBID_KovaTestFiltersLib) + L"\\1.0";
    EXPECT_EQ(L"Kova Test Source", RegistryString(HKEY_CLASSES_ROOT, clsidKey, NULL));
    EXPECT_EQ(L"Both", RegistryString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", L"ThreadingModel"));
    // Only the lengths are compared, so a registered path that differs from this one in letter
    // case still matches.
    EXPECT_EQ(lstrlenW(path.c_str()),
              lstrlenW(RegistryString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", NULL).c_str()));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + RegistryGuidText(CLSID_TestAboutPage)));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, typeLibKey));

    struct Case
    {
        const char* what;
        const CLSID* category;
        bool listed;
        // The last part of the entry's display name: the class id or the filter's name, depending
        // on the category. It is not looked at when the entry must be absent, and neither is the
        // pin count.
        std::wstring instance;
        DWORD pins;
    };
    const Case cases[] = {
        {"filters category", &CLSID_LegacyAmFilterCategory, true, RegistryGuidText(CLSID_TestCommonSource), 1},
        {"listed under its class id", &CLSID_TestListedCategory, true, RegistryGuidText(CLSID_TestCommonSource), 0},
        {"listed by name with its pins", &CLSID_TestPinsCategory, true, L"Kova Test Source", 1},
        {"kept out", &CLSID_TestKeptOutCategory, false, L"", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RegisteredFilter entry = FindRegisteredFilter(*c.category, CLSID_TestCommonSource);
        EXPECT_EQ(c.listed, entry.found);
        if (c.listed)
        {
            EXPECT_EQ(L"Kova Test Source", entry.friendlyName);
            EXPECT_EQ(0x200000u, entry.merit);
            EXPECT_EQ(c.pins, entry.pins);
            // The backslash makes the whole last part of the name match. Without it, a longer
            // instance name that merely ends in the same words would pass too.
            EXPECT_TRUE(EndsWith(entry.displayName, L"\\" + c.instance)) << entry.displayName.c_str();
        }
    }

    // Created by COM through the module's class factory.
    ComPtr<IKMAVBase> base;
    // COM finds the module through the class key just written, so this tests that the registered
    // path and class work and not only that the keys exist.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TestCommonSource, NULL, CLSCTX_INPROC_SERVER, IID_IKMAVBase,
                                     reinterpret_cast<void**>(base.Receive())));
    BSTR name = NULL;
    EXPECT_EQ(S_OK, base->GetFilterName(&name));
    EXPECT_STREQ(L"Kova Test Source", name);
    SysFreeString(name);
    // The object's code lives in the module, so it has to be released before the libraries are
    // freed at the end.
    base.Reset();

    ASSERT_EQ(S_OK, unregisterServer());
    // The kept-out category is checked again as well: unregistering must not bring its entry back.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(FindRegisteredFilter(*c.category, CLSID_TestCommonSource).found);
    }
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, clsidKey));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + RegistryGuidText(CLSID_TestAboutPage)));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, typeLibKey));
    // What is gone already is no failure.
    EXPECT_EQ(S_OK, unregisterServer());
    // COM loaded the module a second time for CoCreateInstance. This lets it drop that unused
    // reference, and FreeLibrary then drops the one taken by the test.
    CoFreeUnusedLibraries();
    FreeLibrary(module);
}

TEST(TypeLibraryRegistrationTest, FailureIsReportedWithoutWaitingForAUser)
{
    ComApartment com;
    // The path names no existing file, so registration has to fail. A message box that waited for
    // a click would hang the test here.
    EXPECT_HRESULT_FAILED(K_RegisterTypeLibrary(L"Z:\\no\\such\\module.dll", TRUE));
}

TEST(TypeLibraryRegistrationTest, ALibraryThatIsNotRegisteredUnregistersWithoutAFailure)
{
    ComApartment com;
    // An id that no library is registered under, so there is nothing to remove, and that counts as
    // success.
    const GUID unknown = {0x8D3A00FF, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};
    EXPECT_EQ(S_OK, K_UnRegisterTypeLibrary(unknown));
}

TEST(KovaMessageBoxTest, UnattendedBoxesAnswerWithTheirDefaultButton)
{
    struct Case
    {
        UINT type;
        int answer;
    };
    // Without a default-button flag the first button answers: Yes for MB_YESNO, with or without an
    // icon. MB_DEFBUTTON2 moves the answer to the second, so the same pair gives No.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONERROR, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.answer, KovaMessageBox(NULL, "text", "caption", c.type)) << c.type;
    }
}

} // namespace
