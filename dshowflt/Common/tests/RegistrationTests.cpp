// The test filter module registered into the test prefix with DllRegisterServer, found by the
// system device enumerator, created through COM, and unregistered again; plus the failure
// path of the type-library helper, whose message box must not wait in an unattended run.
#include <string>

#include "KovaMessageBox.h"
#include "TestGraph.h"
#include "TestIds.h"
#include "TypeLibRegistration.h"
#include "WinePath.h"

namespace {

std::wstring ModulePath()
{
    // The build gives a path of its own file system.
    return WinePath(KOVA_TEST_MODULE_PATH);
}

std::wstring GuidText(REFGUID guid)
{
    WCHAR text[40];
    StringFromGUID2(guid, text, 40);
    return text;
}

bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY hkey = NULL;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
    {
        return false;
    }
    RegCloseKey(hkey);
    return true;
}

std::wstring ReadString(HKEY root, const std::wstring& path, const wchar_t* name)
{
    WCHAR value[MAX_PATH] = L"";
    DWORD cb = sizeof(value);
    if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, NULL, value, &cb) != ERROR_SUCCESS)
    {
        return L"";
    }
    return value;
}

struct FoundFilter
{
    bool found = false;
    std::wstring friendlyName;
    DWORD merit = 0;
};

// Looks for the class in the DirectShow filters category through the device enumerator.
FoundFilter FindInFilterCategory(REFCLSID clsid)
{
    FoundFilter result;
    ICreateDevEnum* pDevEnum = NULL;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&pDevEnum))))
    {
        return result;
    }
    IEnumMoniker* pEnum = NULL;
    if (pDevEnum->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &pEnum, 0) == S_OK)
    {
        IMoniker* pMoniker = NULL;
        while (!result.found && pEnum->Next(1, &pMoniker, NULL) == S_OK)
        {
            IPropertyBag* pBag = NULL;
            if (SUCCEEDED(pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(&pBag))))
            {
                VARIANT var;
                VariantInit(&var);
                if (SUCCEEDED(pBag->Read(L"CLSID", &var, NULL)) && var.vt == VT_BSTR)
                {
                    CLSID found;
                    if (SUCCEEDED(CLSIDFromString(var.bstrVal, &found)) && IsEqualCLSID(found, clsid))
                    {
                        result.found = true;
                    }
                }
                VariantClear(&var);
                if (result.found)
                {
                    if (SUCCEEDED(pBag->Read(L"FriendlyName", &var, NULL)) && var.vt == VT_BSTR)
                    {
                        result.friendlyName = var.bstrVal;
                    }
                    VariantClear(&var);
                    // The filter data begins with the record's version and merit.
                    if (SUCCEEDED(pBag->Read(L"FilterData", &var, NULL)) && var.vt == (VT_ARRAY | VT_UI1))
                    {
                        BYTE* pData = NULL;
                        if (SUCCEEDED(SafeArrayAccessData(var.parray, reinterpret_cast<void**>(&pData))))
                        {
                            CopyMemory(&result.merit, pData + 4, sizeof(DWORD));
                            SafeArrayUnaccessData(var.parray);
                        }
                    }
                    VariantClear(&var);
                }
                pBag->Release();
            }
            pMoniker->Release();
        }
        pEnum->Release();
    }
    pDevEnum->Release();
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
    const std::wstring path = ModulePath();
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(nullptr, module) << "cannot load the test filter module";
    ServerEntry registerServer = EntryPoint(module, "DllRegisterServer");
    ServerEntry unregisterServer = EntryPoint(module, "DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);

    ASSERT_EQ(S_OK, registerServer());

    const std::wstring clsidKey = L"CLSID\\" + GuidText(CLSID_TestSource);
    EXPECT_EQ(L"Kova Test Source", ReadString(HKEY_CLASSES_ROOT, clsidKey, NULL));
    EXPECT_EQ(L"Both", ReadString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(lstrlenW(path.c_str()),
              lstrlenW(ReadString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", NULL).c_str()));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + GuidText(CLSID_TestAboutPage)));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\" + GuidText(LIBID_KovaTestFiltersLib) + L"\\1.0"));

    const FoundFilter source = FindInFilterCategory(CLSID_TestSource);
    EXPECT_TRUE(source.found);
    EXPECT_EQ(L"Kova Test Source", source.friendlyName);
    EXPECT_EQ(0x200000u, source.merit);
    const FoundFilter sink = FindInFilterCategory(CLSID_TestSink);
    EXPECT_TRUE(sink.found);
    EXPECT_EQ(static_cast<DWORD>(MERIT_DO_NOT_USE), sink.merit);

    // Created by COM through the module's class factory.
    IKMAVBase* pBase = NULL;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TestSource, NULL, CLSCTX_INPROC_SERVER, IID_IKMAVBase,
                                     reinterpret_cast<void**>(&pBase)));
    BSTR name = NULL;
    EXPECT_EQ(S_OK, pBase->GetFilterName(&name));
    EXPECT_STREQ(L"Kova Test Source", name);
    SysFreeString(name);
    pBase->Release();

    ASSERT_EQ(S_OK, unregisterServer());
    EXPECT_FALSE(FindInFilterCategory(CLSID_TestSource).found);
    EXPECT_FALSE(FindInFilterCategory(CLSID_TestSink).found);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, clsidKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + GuidText(CLSID_TestAboutPage)));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\" + GuidText(LIBID_KovaTestFiltersLib) + L"\\1.0"));
    CoFreeUnusedLibraries();
    FreeLibrary(module);
}

TEST(TypeLibraryRegistrationTest, FailureIsReportedWithoutWaitingForAUser)
{
    ComApartment com;
    EXPECT_HRESULT_FAILED(K_RegisterTypeLibrary(L"Z:\\no\\such\\module.dll", TRUE));
}

TEST(KovaMessageBoxTest, UnattendedBoxesAnswerWithTheirDefaultButton)
{
    struct Case
    {
        UINT type;
        int answer;
    };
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
